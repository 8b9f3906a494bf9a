#pragma once

#include <gtest/gtest.h>

#include <string>

// Runs Action and checks that it raises exactly TError with Message.
#define EXPECT_ERROR(TError, Message, Action)                                                                          \
    do {                                                                                                               \
        try {                                                                                                          \
            Action;                                                                                                    \
            ADD_FAILURE() << "no error; expected \"" << (Message) << "\"";                                             \
        } catch (const TError& error) {                                                                                \
            EXPECT_EQ(std::string(error.what()), std::string(Message));                                                \
        }                                                                                                              \
    } while (false)
