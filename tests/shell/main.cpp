// The test binary's entry: the tests, or, started with --instance-helper, the second
// device of the single-instance tests.
#include <gtest/gtest.h>

#include <cstring>

int InstanceHelperMain(int argc, char **argv);

int main(int argc, char **argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--instance-helper") == 0)
        return InstanceHelperMain(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
