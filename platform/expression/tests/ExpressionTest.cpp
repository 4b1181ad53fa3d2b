#include "platform/expression/Expression.h"

#include <gtest/gtest.h>

using namespace tervian::expr;

namespace {

struct Case {
    const char* text;
    const char* formula;  // nullptr: the formula fails
    const char* rule;     // nullptr: the rule fails
};

}  // namespace

TEST(Expression, FormulasAndRulesGiveTheirValues) {
    const Case cases[] = {
        {"1 + 2 * 3", "7", nullptr},
        {"(1 + 2) * 3", "9", nullptr},
        {"10 - 4 - 3", "3", nullptr},
        {"24 / 2 / 3", "4", nullptr},
        {"7.5", "7.5", nullptr},
        {"10 / 4", "2.5", nullptr},
        {"0.1 + 0.2", "0.3", nullptr},
        {"-3 + 1", "-2", nullptr},
        {"2 * -1.5", "-3", nullptr},
        {"- (2 - 5)", "3", nullptr},
        {"ROUND(2.345, 2) + ABS(-1)", "3.35", nullptr},
        {"'Reactive'", "Reactive", "N"},
        {"12.5 > 10", nullptr, "Y"},
        {"-1 >= 0", nullptr, "N"},
        {"5 = 5.0 AND 3 <> 4", nullptr, "Y"},
        {"5 != 5 OR NOT 1 > 2", nullptr, "Y"},
        {"1 < 2 AND 2 < 1 OR 3 < 4", nullptr, "Y"},  // AND binds first
        {"NOT (1 < 2 OR 3 < 4)", nullptr, "N"},
        {"'abc' = 'ABC'", nullptr, "Y"},
        {"CASE WHEN 12 > 10 THEN 'Y' ELSE 'N' END", "Y", "Y"},
        {"case when 1 > 2 then 'Y' else 'N' end", "N", "N"},
        {"CASE WHEN 1 > 2 THEN 1 WHEN 2 > 1 THEN 2 ELSE 3 END * 10", "20", nullptr},
        {"CASE WHEN 0 = 0 THEN 1 ELSE 1 / 0 END", "1", nullptr},  // a branch not taken is not computed
        {"1 / 0", nullptr, nullptr},
        {"5 / (2 - 2) > 1", nullptr, nullptr},
        {"HB * 2", nullptr, nullptr},
        {"1; DELETE FROM LAB_TestMaster", nullptr, nullptr},
        {"1 + 1 -- comment", nullptr, nullptr},
        {"SELECT 1", nullptr, nullptr},
        {"(1 + 2", nullptr, nullptr},
        {"1 2", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"'open", nullptr, nullptr},
        {"'a' * 2", nullptr, nullptr},
        {"CASE WHEN 1 THEN 2 END", nullptr, nullptr},
        {"3", "3", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.formula)
            EXPECT_EQ(evaluateFormula(QString::fromUtf8(c.text)), QString::fromUtf8(c.formula));
        else
            EXPECT_THROW(evaluateFormula(QString::fromUtf8(c.text)), EvalError);
        if (c.rule)
            EXPECT_EQ(evaluateRule(QString::fromUtf8(c.text)), QString::fromUtf8(c.rule));
        else
            EXPECT_THROW(evaluateRule(QString::fromUtf8(c.text)), EvalError);
    }
}

TEST(Expression, ErrorsSayWhatWentWrong) {
    const auto message = [](const char* text) {
        try {
            evaluate(QString::fromUtf8(text));
        } catch (const EvalError& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    EXPECT_EQ(message("4 / 0"), "Divide by zero error encountered.");
    EXPECT_EQ(message("HB + 1"), "Invalid name 'HB' in the expression.");
    EXPECT_EQ(message("1; DELETE FROM X"), "Incorrect syntax near ';'.");
}

TEST(Expression, NumbersAreWrittenPlainly) {
    EXPECT_EQ(numberText(-0.0), "0");
    EXPECT_EQ(numberText(1234567.25), "1234567.25");
    EXPECT_EQ(numberText(-0.125), "-0.125");
    EXPECT_EQ(numberText(1e-12), "0");
}
