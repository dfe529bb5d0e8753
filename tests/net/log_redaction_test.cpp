/*
 * Compares what is logged for answers and forms with exact expected text, in which secret values
 * turn into ***.
 */
#include "net/log_redaction.h"

#include <gtest/gtest.h>

namespace {

TEST(LogRedactionTest, AnswersShowNoSecretAtAnyDepth)
{
    struct Case {
        const char* name;
        std::string answer;
        std::string logged;
    };
    // JSON is written again with sorted keys, so data comes before result, while a tag in front is
    // kept. The last row is 10 + 70000 + 2 = 70012 bytes.
    const std::vector<Case> cases = {
        {"envelope", R"({"result":"OK","data":{"token":"t1","user_data":{"password":"p","nickname":"Mina"}}})",
            R"({"data":{"token":"***","user_data":{"nickname":"Mina","password":"***"}},"result":"OK"})"},
        {"list", R"({"list":[{"hash":"h"},{"id":"2"}]})", R"({"list":[{"hash":"***"},{"id":"2"}]})"},
        {"tagged sync", R"(abcdef0123{"result":"OK","hash":"x"})", R"(abcdef0123{"hash":"***","result":"OK"})"},
        {"not JSON", "password=secret", "(15 bytes that are not JSON)"},
        {"too long", R"({"token":")" + std::string(70000, 'a') + R"("})", "(70012 bytes, too long to log)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RedactAnswerForLog(c.answer), c.logged);
    }
}

TEST(LogRedactionTest, FormsMaskSecretFieldsAndKeepTheRestEncoded)
{
    // The newline in message is logged as %0A, so this value does not break the log line in two.
    const engine::FormFields form = {{"hash", "h"}, {"username", "mina"}, {"password", "p"}, {"passconf", "p"},
        {"token", "t"}, {"Devtoken", "d"}, {"message", "hi\nthere"}};
    EXPECT_EQ(RedactFormForLog(form),
        "hash=***&username=mina&password=***&passconf=***&token=***&Devtoken=***&message=hi%0Athere");
}

} // namespace
