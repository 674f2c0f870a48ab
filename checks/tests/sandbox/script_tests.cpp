// The script's steps as the sandbox reads them, and the errors it gives for steps it does not
// understand.
#include <gtest/gtest.h>

#include "hosting/sandbox/steps.h"

namespace {

TEST(ScriptParsing, ReadsStepsWithQuotedTextAndComments) {
    const Script script = ReadScript("# a comment line\n"
                                     "\n"
                                     "section \"My game\"   # trailing comment\r\n"
                                     "  score 2 1500\n"
                                     "answer \"Ann # Lee\"\n"
                                     "action insert 4294967295 \"\"\n"
                                     "action position -1,50\n");
    ASSERT_TRUE(script.errors.empty()) << ErrorText(script);
    ASSERT_EQ(script.steps.size(), 5u);
    EXPECT_EQ(script.steps[0].line, 3);
    EXPECT_EQ(script.steps[0].args, std::vector<std::string>{"My game"});
    EXPECT_EQ(script.steps[1].verb, "score");
    EXPECT_EQ(script.steps[1].args, (std::vector<std::string>{"2", "1500"}));
    EXPECT_EQ(script.steps[2].args, std::vector<std::string>{"Ann # Lee"});
    EXPECT_EQ(script.steps[3].args, (std::vector<std::string>{"insert", "4294967295", ""}));
    EXPECT_EQ(script.steps[4].line, 7);
}

struct BadLine {
    const char* text;
    const char* message; // a part of the error
};

class ScriptErrors : public testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrors, NameTheLineAndWhatIsWrong) {
    const BadLine& bad = GetParam();
    const Script script = ReadScript(std::string("create\n") + bad.text + "\ndestroy\n");
    ASSERT_EQ(script.errors.size(), 1u) << bad.text;
    EXPECT_EQ(script.errors[0].line, 2);
    EXPECT_NE(script.errors[0].message.find(bad.message), std::string::npos)
        << script.errors[0].message;
    EXPECT_EQ(script.steps.size(), 2u);
    EXPECT_EQ(ErrorText(script).rfind("line 2: ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ScriptErrors,
    testing::Values(BadLine{"jump 3", "no step \"jump\""}, BadLine{"frames", "usage: frames COUNT"},
                    BadLine{"frames 0", "the number of frames must be a number from 1"},
                    BadLine{"frames 3x", "not \"3x\""},
                    BadLine{"players 5", "the number of players must be a number from 0 to 4"},
                    BadLine{"score 0 100", "the player must be"},
                    BadLine{"score 1 4294967296", "the score must be"},
                    BadLine{"score 1 -5", "the score must be"},
                    BadLine{"answer \"Ann", "no closing quote"},
                    BadLine{"answer Ann Lee", "usage: answer NAME"},
                    BadLine{"action fly", "there is no action \"fly\""},
                    BadLine{"action", "usage: action NAME"},
                    BadLine{"action insert 500", "action insert takes a number and a text"},
                    BadLine{"action insert many Ann", "\"many\" is not a number"},
                    BadLine{"action hide now", "action hide takes nothing"},
                    BadLine{"action position 100", "is not a place x,y"},
                    BadLine{"action ask 5", "is not a player number 0 to 4"},
                    BadLine{"print scores", "what to print is one of table"},
                    BadLine{"setup maybe", "the button is one of ok, cancel"},
                    BadLine{"resize 0 100", "the width must be"},
                    BadLine{"screenshot", "usage: screenshot FILE.png"}));

TEST(ScriptErrors, EveryBadLineIsReported) {
    const Script script = ReadScript("create\nfly\nframes -1\ndestroy\nprint\n");
    ASSERT_EQ(script.errors.size(), 3u);
    EXPECT_EQ(ErrorText(script).substr(0, 7), "line 2:");
    EXPECT_EQ(script.errors[1].line, 3);
    EXPECT_EQ(script.errors[2].line, 5);
}

TEST(ScriptNumbers, PlacesAndNumbersAsTheHostPassesThem) {
    uint32_t place = 0;
    ASSERT_TRUE(ParsePlace("100,50", place));
    EXPECT_EQ(place, 0x00640032u);
    ASSERT_TRUE(ParsePlace("-1,50", place));
    EXPECT_EQ(place, 0xffff0032u);
    ASSERT_TRUE(ParsePlace("0,-1", place));
    EXPECT_EQ(place, 0x0000ffffu);
    EXPECT_FALSE(ParsePlace("100", place));
    EXPECT_FALSE(ParsePlace("40000,1", place));
    int64_t value = 0;
    ASSERT_TRUE(ParseNumber("+12", 0, 20, value));
    EXPECT_EQ(value, 12);
    EXPECT_FALSE(ParseNumber("", 0, 20, value));
    EXPECT_FALSE(ParseNumber("-", -5, 20, value));
    EXPECT_FALSE(ParseNumber("99999999999", 0, 4294967295LL, value));
}

} // namespace
