/*
 * Checks that the number a prompt reports for the pressed button becomes the matching Answer, both
 * in the form that calls back and in the form that waits.
 */
#include "VUKPrompts.h"

#include "fakes/VUKAnsweringPrompts.h"

#include <gtest/gtest.h>

TEST(VUKPromptsTest, TheQuestionFormNamesTheButtonChosen)
{
    struct Case {
        const char *fault;
        int code; // as the prompts report it
        VUKPrompts::Answer answer;
    };
    const Case cases[] = {
        {"the default button", 1, VUKPrompts::Answer::Default},
        {"the alternate button or Escape", 0, VUKPrompts::Answer::Alternate},
        {"the third button, never Escape's", -1, VUKPrompts::Answer::Other},
    };
    for (const Case &c : cases) {
        VUKAnsweringPrompts prompts;
        prompts.answer = c.code;
        prompts.suppress = true;
        // Stays empty until the callback runs, so a question that never answers fails the
        // comparison below instead of passing with a leftover value.
        std::optional<VUKPrompts::Answer> heard;
        bool suppressed = false;
        prompts.beginQuestion(nullptr, {}, nullptr, [&](VUKPrompts::Answer answer, bool suppress) {
            heard = answer;
            suppressed = suppress;
        });
        EXPECT_EQ(heard, c.answer) << c.fault;
        EXPECT_TRUE(suppressed) << c.fault;
        EXPECT_EQ(prompts.ask(nullptr, {}), c.answer) << c.fault << " (waited for)";
    }
}
