// The termination request: the signals that ask the program to end.
#include "platform/termination.h"

#include <gtest/gtest.h>

#include <csignal>

namespace skorvin {
namespace {

class TerminationSignal : public ::testing::TestWithParam<int> {};

// Ctrl+C in the terminal asks to end as the session's end and a closed
// terminal do, so the work is saved instead of lost.
TEST_P(TerminationSignal, OnlySetsTheRequest) {
    installTerminationHandlers();
    clearTerminationSignal();
    EXPECT_FALSE(terminationSignalled());
    std::raise(GetParam());  // without a handler this would end the test program
    EXPECT_TRUE(terminationSignalled());
    clearTerminationSignal();
    EXPECT_FALSE(terminationSignalled());
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& info) {
                             switch (info.param) {
                                 case SIGTERM: return std::string("SIGTERM");
                                 case SIGHUP: return std::string("SIGHUP");
                                 default: return std::string("SIGINT");
                             }
                         });

TEST(TerminationRequest, CanBeMadeWithoutASignal) {
    clearTerminationSignal();
    requestTermination();
    EXPECT_TRUE(terminationSignalled());
    clearTerminationSignal();
}

TEST(TerminationSignalDeathTest, ASecondCtrlCEndsAtOnce) {
    EXPECT_EXIT(
        {
            installTerminationHandlers();
            std::raise(SIGINT);
            std::raise(SIGINT);
        },
        ::testing::KilledBySignal(SIGINT), "");
}

}  // namespace
}  // namespace skorvin
