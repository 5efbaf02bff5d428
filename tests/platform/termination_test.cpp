// The termination request: the signals that ask the program to end.
#include "platform/termination.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "storage/atomic_file.h"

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

// A second Ctrl+C while a file is being written waits for the save to end,
// then ends the program: the file is whole, never cut short.
TEST(TerminationSignalDeathTest, ASecondCtrlCDuringASaveWaitsForTheSaveToEnd) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("skorvin-ctrl-c-" + std::to_string(::getpid()) + ".sks")).string();
    std::filesystem::remove(path);
    EXPECT_EXIT(
        {
            setSaveProbe(saveInProgress);
            setSaveEndedHook(endIfAskedDuringSave);
            installTerminationHandlers();
            {
                AtomicFile file(path);
                std::raise(SIGINT);
                std::raise(SIGINT);  // during the save: it waits
                file.write("written whole", 13);
                file.commit();
            }  // the save ends here, and so does the program
            std::_Exit(3);
        },
        ::testing::KilledBySignal(SIGINT), "");
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "written whole");
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace skorvin
