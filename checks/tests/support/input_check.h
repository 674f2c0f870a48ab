// A step of the GUI driver as a test's assertion: EXPECT_TRUE(Succeeded(Click(button))) fails
// with the step's own reason.
#pragma once

#include <gtest/gtest.h>

#include "hosting/automation/input_result.h"

inline testing::AssertionResult Succeeded(const InputResult& result) {
    if (result) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << result.Why();
}
