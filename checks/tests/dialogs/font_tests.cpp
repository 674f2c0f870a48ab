// The setup dialog's "Font" button: the system font chooser on the record's host font.
#include <gmock/gmock.h>

#include "hosting/standin/zels32/font_conversion.h"
#include "checks/tests/dialogs/dialog_fixture.h"
#include "checks/tests/support/test_pictures.h"

namespace {

// Controls of the system font chooser.
constexpr int kChooserUnderline = 0x411;
constexpr int kChooserColour = 0x473;
constexpr int kChooserFaces = 0x470;

uint32_t Address(const void* p) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}

using FontTest = DialogTest;

TEST_F(FontTest, TheChooserConvertsTheHostFontBothWaysAfterOkAndCancel) {
    for (int button : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(button);
        FillDefaultSettings(*host.settings);
        std::memset(&host.settings->font, 0, sizeof(HostFont));
        std::strcpy(host.settings->font.faceName, "Tahoma");
        host.settings->font.height = -11;
        host.settings->font.weight = 400;
        const EditStructure before = *host.settings;
        ClearRecordedCalls();
        COLORREF chosenColour = 0;
        bool underlined = false;
        std::vector<std::string> chooserShown;
        const uint32_t returned = SelectPopupDriven(2020, [&](DWORD ui) {
            HWND setup = WaitForSetup(ui);
            ASSERT_NE(setup, nullptr);
            ClickItem(setup, IDC_SETUP_FONT);
            HWND chooser = WaitForOwnedDialog(ui, setup);
            ASSERT_NE(chooser, nullptr);
            // Ready once it has listed the faces and taken the record's colour.
            HWND colours = Item(chooser, kChooserColour);
            ASSERT_TRUE(WaitUntil([&] {
                return SendDlgItemMessageA(chooser, kChooserFaces, CB_GETCOUNT, 0, 0) > 0 &&
                       SendMessageA(colours, CB_GETCURSEL, 0, 0) >= 0;
            }));
            ASSERT_TRUE(BringToFront(chooser));
            // Underline ticked; after OK also the next colour of the list, taken with the keyboard.
            ClickItem(chooser, kChooserUnderline);
            underlined = WaitUntil(
                [&] { return SendDlgItemMessageA(chooser, kChooserUnderline, BM_GETCHECK, 0, 0); });
            if (button == IDCANCEL) {
                ClickItem(chooser, button);
                EXPECT_TRUE(WaitForWindowGone(chooser));
                BringToFront(setup);
                ClickItem(setup, IDCANCEL);
                EXPECT_TRUE(WaitForWindowGone(setup));
                return;
            }
            const LRESULT first = SendMessageA(colours, CB_GETCURSEL, 0, 0);
            ClickCentre(colours);
            EXPECT_TRUE(WaitUntil([&] { return SendMessageA(colours, CB_GETDROPPEDSTATE, 0, 0); }));
            PressKey(VK_DOWN);
            PressKey(VK_RETURN);
            EXPECT_TRUE(
                WaitUntil([&] { return SendMessageA(colours, CB_GETCURSEL, 0, 0) != first; }));
            chosenColour = static_cast<COLORREF>(SendMessageA(
                colours, CB_GETITEMDATA, SendMessageA(colours, CB_GETCURSEL, 0, 0), 0));
            chooserShown = SaveDialogPicture(chooser);
            ClickItem(chooser, button);
            EXPECT_TRUE(WaitForWindowGone(chooser));
            // The setup dialog stays open under the chooser.
            ASSERT_TRUE(IsWindowVisible(setup));
            BringToFront(setup);
            ClickItem(setup, IDCANCEL);
            EXPECT_TRUE(WaitForWindowGone(setup));
        });
        EXPECT_EQ(returned, 0u);
        EXPECT_TRUE(underlined);
        if (button == IDOK) {
            // The system's own dialog: among its controls, the record's face in height -11 (8
            // points), the underline box and the colour taken, each drawn.
            EXPECT_THAT(chooserShown, testing::IsSupersetOf(
                                          {"Tahoma", "8", "&Underline", "Lime", "OK", "Cancel"}));
            EXPECT_THAT(chooserShown, testing::Each(testing::Not(testing::StartsWith("missing"))));
        }

        const std::vector<HostCall> toLog = RecordedCalls("HostFontToLogFont");
        const std::vector<HostCall> toHost = RecordedCalls("HostLogFontToFont");
        ASSERT_EQ(toLog.size(), 1u);
        ASSERT_EQ(toHost.size(), 1u) << "converted back after Cancel too";
        EXPECT_EQ(toLog[0].args[1], Address(&host.settings->font));
        EXPECT_EQ(std::memcmp(toLog[0].blob.data(), &before.font, sizeof(HostFont)), 0);
        EXPECT_EQ(toHost[0].args[0], Address(&host.settings->font));
        EXPECT_EQ(toHost[0].args[1], toLog[0].args[0]) << "the same local LOGFONTA";
        LOGFONTA chosen{};
        ASSERT_GE(toHost[0].blob.size(), sizeof chosen);
        std::memcpy(&chosen, toHost[0].blob.data(), sizeof chosen);
        HostFont expectedFont{};
        LogFontAToHostFont(expectedFont, chosen);
        EXPECT_EQ(std::memcmp(&host.settings->font, &expectedFont, sizeof(HostFont)), 0);
        if (button == IDOK) {
            EXPECT_EQ(host.settings->font.underline, 1);
            EXPECT_EQ(host.settings->colour, chosenColour);
            EXPECT_NE(host.settings->colour, before.colour);
        } else {
            // Whether a cancelled chooser leaves the changes it showed in its record is the
            // platform's affair; the record takes what the chooser's record holds either way.
            EXPECT_EQ(host.settings->colour, before.colour);
        }
        // Whatever the chooser writes as the style stays inside the style text.
        EXPECT_NE(std::memchr(host.settings->styleText, 0, sizeof host.settings->styleText),
                  nullptr);
        EXPECT_EQ(std::memcmp(host.settings->defaultNames, before.defaultNames,
                              sizeof before.defaultNames),
                  0);
        EXPECT_EQ(host.settings->count, before.count);
    }
}

} // namespace
