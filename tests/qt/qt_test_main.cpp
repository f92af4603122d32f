// Runs the Qt port's tests inside one QApplication, as the program runs inside one.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();  // CTest's discovery lists the tests without any display
    }
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
