// The pictures the tests write: one file per test (or per part of a test), in a folder of the
// tests' own, each looked at for what it must show.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "hosting/automation/gui_driver.h"
#include "hosting/automation/picture.h"
#include "hosting/automation/png_file.h"
#include "hosting/automation/screen_capture.h"
#include "hosting/automation/shown_controls.h"
#include "hosting/paths/build_paths.h"

// The tests' own folder for what they write, test-output beside the test programs' folder
// (build/test-output, build/clang/test-output), made if needed; apart from build/pictures,
// where ./demo writes its pictures.
inline std::string TestOutputFolder() {
    return FolderBesideThePrograms("test-output");
}

// The running test's file in the tests' folder: SUITE.TEST.EXTENSION, or SUITE.TEST-PART.EXTENSION
// for one of a test's files, so that no two tests write the same file. Nothing else is written
// there: the Wine tests' run fails on a file named for no test that ran.
inline std::string TestFileName(const std::string& extension, const std::string& part = "") {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name()
                                       : std::string("outside-a-test");
    if (!part.empty()) {
        name += "-" + part;
    }
    for (char& c : name) {
        if (c == '/' || c == '\\' || c == ':') {
            c = '_';
        }
    }
    return name + "." + extension;
}

inline std::string TestFilePath(const std::string& extension, const std::string& part = "") {
    return TestOutputFolder() + "\\" + TestFileName(extension, part);
}

// The running test's picture, SUITE.TEST.png or SUITE.TEST-PART.png.
inline std::string TestPicturePath(const std::string& part = "") {
    return TestFilePath("png", part);
}

// The window's picture once it has drawn its controls (CaptureWhenDrawn), saved as the running
// test's, and what it shows of them (ShownControls), for the test to hold against what it must.
inline std::vector<std::string> SaveDialogPicture(HWND window, const std::string& part = "") {
    const UniqueBitmap picture = CaptureWhenDrawn(window, kWindowWait);
    EXPECT_TRUE(SavePng(picture.get(), TestPicturePath(part))) << TestPicturePath(part);
    return ShownControls(window, PixelsOf(picture.get()));
}
