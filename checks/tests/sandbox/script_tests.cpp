// The script's steps as the sandbox reads them, and the errors it gives for steps it does not
// understand.
#include <algorithm>

#include <gtest/gtest.h>

#include "hosting/sandbox/steps.h"

namespace {

// The input has seven lines, of which the comment line and the blank one give no step, so five
// steps are expected. One line ends in "\r\n" and the rest in "\n", and both endings have to be
// taken as the end of a step.
TEST(ScriptParsing, ReadsStepsWithQuotedTextAndComments) {
    const Script script = ReadScript("# a comment line\n"
                                     "\n"
                                     "section \"My game\"   # trailing comment\r\n"
                                     "  score 2 1500\n"
                                     "answer \"Ann # Lee\"\n"
                                     "action insert 4294967295 \"\"\n"
                                     "action position -1,50\n");
    // These two checks are ASSERTs because the lines below index into steps, and a shorter list
    // would be read past its end.
    ASSERT_TRUE(script.errors.empty()) << ErrorText(script);
    ASSERT_EQ(script.steps.size(), 5u);
    EXPECT_EQ(script.steps[0].line, 3);
    EXPECT_EQ(script.steps[0].args, std::vector<std::string>{"My game"});
    EXPECT_EQ(script.steps[1].verb, "score");
    EXPECT_EQ(script.steps[1].args, (std::vector<std::string>{"2", "1500"}));
    // Inside quotes a "#" is text, while the one after "My game" started a comment.
    EXPECT_EQ(script.steps[2].args, std::vector<std::string>{"Ann # Lee"});
    // An empty pair of quotes is an argument of its own, so there are three here and not two.
    // Numbers stay text at this stage, exactly as written.
    EXPECT_EQ(script.steps[3].args, (std::vector<std::string>{"insert", "4294967295", ""}));
    EXPECT_EQ(script.steps[4].line, 7);
}

// One row of the table below: a single script line without its line end, which the test adds.
struct BadLine {
    const char* text;
    const char* message; // a part of the error
};

// The fixture holds nothing of its own and only carries the row to the test. TEST_P and
// INSTANTIATE_TEST_SUITE_P must both use its name.
class ScriptErrors : public testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrors, NameTheLineAndWhatIsWrong) {
    const BadLine& bad = GetParam();
    const Script script = ReadScript(std::string("create\n") + bad.text + "\ndestroy\n");
    ASSERT_EQ(script.errors.size(), 1u) << bad.text;
    EXPECT_EQ(script.errors[0].line, 2);
    EXPECT_NE(script.errors[0].message.find(bad.message), std::string::npos)
        << script.errors[0].message;
    EXPECT_EQ(script.steps.size(), 2u);
    // With a start of 0, rfind can match only at the beginning, so this checks how the report
    // starts.
    EXPECT_EQ(ErrorText(script).rfind("line 2: ", 0), 0u);
}

// Each row runs as a test of its own. Many sit just past a limit, such as 4294967296 for a score
// whose largest value is 4294967295, or -2147483649 for a number that may go down to -2147483648.
// The limits appear in the expected messages as well, so a changed limit means changing both. Rows
// also keep a value out of range ("ask 5") apart from one that is no number ("ask one").
INSTANTIATE_TEST_SUITE_P(
    Steps, ScriptErrors,
    testing::Values(BadLine{"jump 3", "no step \"jump\""}, BadLine{"frames", "usage: frames COUNT"},
                    BadLine{"frames 0", "the number of frames must be a number from 1"},
                    BadLine{"frames 3x", "not \"3x\""},
                    BadLine{"players 5", "the number of players must be a number from 0 to 4"},
                    BadLine{"score 0 100", "the player must be"},
                    BadLine{"frames 2000000", "the number of frames must be a number from 1 to "
                                              "1000000: \"2000000\" is too large"},
                    BadLine{"score 1 4294967296", "the score must be a number from 0 to "
                                                  "4294967295: \"4294967296\" is too large"},
                    BadLine{"score 1 -5", "the score must be a number from 0 to 4294967295: "
                                          "\"-5\" is too small"},
                    BadLine{"answer \"Ann", "no closing quote"},
                    BadLine{"answer Ann Lee", "usage: answer NAME"},
                    BadLine{"action fly", "there is no action \"fly\""},
                    BadLine{"action", "usage: action NAME"},
                    BadLine{"action insert 500", "action insert takes a number and a text"},
                    BadLine{"action insert many Ann", "\"many\" is not a number"},
                    BadLine{"action insert 4294967296 Ann",
                            "action insert takes a number and a text: \"4294967296\" is too large "
                            "for a number (from -2147483648 to 4294967295)"},
                    BadLine{"action set-x 99999999999999999999999",
                            "\"99999999999999999999999\" is too large for a number"},
                    BadLine{"action set-y -2147483649",
                            "\"-2147483649\" is too small for a number (from -2147483648"},
                    BadLine{"action hide now", "action hide takes nothing"},
                    BadLine{"action position 100", "\"100\" is not a place x,y"},
                    BadLine{"action position 1,y", "\"1,y\" is not a place x,y"},
                    BadLine{"action position 100,40000",
                            "\"100,40000\" is too large for a place x,y (x and y from -32768 to "
                            "32767)"},
                    BadLine{"action ask 5", "\"5\" is too large for a player number 0 to 4"},
                    BadLine{"action ask one", "\"one\" is not a player number 0 to 4"},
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

// A literal's bytes, zeros included.
template <size_t N> std::string Bytes(const char (&text)[N]) {
    // N counts the literal's closing zero, which is dropped: "a\0b" has N = 4 and gives 3 bytes.
    // Building the string from the pointer alone would stop at the first zero.
    return std::string(text, N - 1);
}

// Bytes that are no text: each line that holds a control byte is an error naming its line and
// the byte, the report goes on to the lines after it, and it shows no byte that the console would
// act on or could not show. A UTF-8 byte order mark, which Windows editors write, is no part of
// the first step.
TEST(ScriptErrors, BytesThatAreNoTextAreNamedAndNeverPrinted) {
    const std::string mark = "\xEF\xBB\xBF";
    std::string manyLines;
    for (int line = 0; line < 25; ++line) {
        // Five lines more than a report lists, for the check of the cut-off below.
        manyLines += "\x01\n";
    }
    // Each report is the expected beginning, not necessarily the whole. Columns count from 1, so
    // the zero after "sec" is in column 4. Some literals are split after a hex escape because the
    // next character is a hex digit too: "\x9B2J" in one piece would be read as the escape \x9B2.
    const struct {
        const char* what;
        std::string text;
        std::string report;
    } cases[] = {
        {"a NUL byte", Bytes("create\nsec\0tion A\nfly\n"),
         "line 2: column 4 holds the control byte 0x00; a script is text only\n"
         "line 3: no step \"fly\"\n"},
        {"an escape sequence", "print table\n\x1b[2J\x1b[31mcreate\n",
         "line 2: column 1 holds the control byte 0x1B; a script is text only\n"},
        {"a lone carriage return", "create\rdestroy\n",
         "line 1: column 7 holds the control byte 0x0D; a script is text only\n"},
        {"a picture file", Bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x02\x80"),
         "line 1: no step \"\\x89PNG\"\n"
         "line 2: column 1 holds the control byte 0x1A; a script is text only\n"
         "line 3: column 1 holds the control byte 0x00; a script is text only\n"},
        {"the byte order mark", mark + "fly\ncreate\n", "line 1: no step \"fly\"\n"},
        {"a mark inside a line", "create\nfly" + mark + "\n",
         "line 2: no step \"fly\\xEF\\xBB\\xBF\"\n"},
        {"UTF-8 text", "Zo\xC3\xAB\n", "line 1: no step \"Zo\xC3\xAB\"\n"},
        {"a C1 control in UTF-8",
         "\xC2\x9B"
         "2J\n",
         "line 1: no step \"\\xC2\\x9B2J\"\n"},
        {"UTF-16 text",
         Bytes("\xFF\xFE"
               "c\0r\0e\0a\0t\0e\0\n\0"),
         "line 1: the script is UTF-16 text, which the sandbox does not read; save it as "
         "UTF-8\n"},
        {"a file of bad lines", manyLines,
         "line 1: column 1 holds the control byte 0x01; a script is text only\n"},
    };
    for (const auto& c : cases) {
        const Script script = ReadScript(c.text);
        const std::string report = ErrorText(script);
        // Only as much as the case gives is compared, so the case of 25 bad lines can name just
        // its first.
        EXPECT_EQ(report.substr(0, c.report.size()), c.report) << c.what;
        EXPECT_EQ(report.back(), '\n') << c.what;
        EXPECT_EQ(std::count_if(report.begin(), report.end(),
                                [](char byte) {
                                    // The cast matters where char is signed: the bytes of
                                    // "Zo\xC3\xAB" would be negative, hence below 0x20, and be
                                    // counted as control bytes. The line feed is left out because
                                    // it ends the report's own lines.
                                    return byte != '\n' && static_cast<unsigned char>(byte) < 0x20;
                                }),
                  0)
            << c.what;
    }
    // Twenty lines are listed, and the rest counted.
    const std::string many = ErrorText(ReadScript(manyLines));
    // Twenty listed lines and the one that counts the other five (25 - 20) make 21 line ends.
    EXPECT_EQ(std::count(many.begin(), many.end(), '\n'), 21) << many;
    EXPECT_NE(many.find("line 20: column 1 holds"), std::string::npos) << many;
    EXPECT_NE(many.find("\nand 5 more line(s) after line 20 with errors\n"), std::string::npos)
        << many;
    // The mark is taken as no text: the first step is "create", on line 1.
    const Script marked = ReadScript(mark + "create\r\ndestroy\r\n");
    ASSERT_TRUE(marked.errors.empty()) << ErrorText(marked);
    ASSERT_EQ(marked.steps.size(), 2u);
    EXPECT_EQ(marked.steps[0].verb, "create");
    EXPECT_EQ(marked.steps[0].line, 1);
}

// A place is packed into 32 bits with x in the high half and y in the low half, 16 bits each: 100
// is 0x0064 and 50 is 0x0032.
TEST(ScriptNumbers, PlacesAndNumbersAsTheHostPassesThem) {
    uint32_t place = 0;
    ASSERT_TRUE(ParsePlace("100,50", place));
    EXPECT_EQ(place, 0x00640032u);
    ASSERT_TRUE(ParsePlace("-1,50", place));
    // As 16 bits, -1 is 0xffff.
    EXPECT_EQ(place, 0xffff0032u);
    ASSERT_TRUE(ParsePlace("0,-1", place));
    // A negative y must be cut to 16 bits before the halves are joined, or its sign bits would
    // overwrite x, which is 0 here.
    EXPECT_EQ(place, 0x0000ffffu);
    EXPECT_FALSE(ParsePlace("100", place));
    // Each half is signed, so x ends at 32767 although 40000 would fit in 16 bits unsigned.
    EXPECT_FALSE(ParsePlace("40000,1", place));
    int64_t value = 0;
    ASSERT_TRUE(ParseNumber("+12", 0, 20, value));
    EXPECT_EQ(value, 12);
    EXPECT_FALSE(ParseNumber("", 0, 20, value));
    // The range admits negative numbers, so it is the missing digits that make this fail.
    EXPECT_FALSE(ParseNumber("-", -5, 20, value));
    EXPECT_FALSE(ParseNumber("99999999999", 0, 4294967295LL, value));
    // A number is digits however many: too many are too large, not "not a number".
    EXPECT_EQ(ReadNumber("99999999999", 0, 4294967295LL, value), NumberReading::kTooLarge);
    // The sign decides which side of the range an overlong number falls on.
    EXPECT_EQ(ReadNumber("-99999999999", 0, 20, value), NumberReading::kTooSmall);
    // The limit of 20000 would admit 1000, so this is refused for its form and not its size.
    EXPECT_EQ(ReadNumber("1e3", 0, 20000, value), NumberReading::kNotANumber);
    // Leading zeros do not make a number too large: these 15 digits are still 12.
    ASSERT_EQ(ReadNumber("000000000000012", 0, 20, value), NumberReading::kInRange);
    EXPECT_EQ(value, 12);
}

} // namespace
