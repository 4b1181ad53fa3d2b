/*
 * Feeds expression texts to the evaluator and compares the text that comes back, or the EvalError,
 * with what is expected. Most tests walk a table of texts, so a new behaviour is usually pinned by
 * adding a row. The tests share no state and may run in any order. The error wordings are compared
 * letter for letter, so rewording a message means changing it here as well.
 */
#include "platform/expression/Expression.h"

#include <gtest/gtest.h>

using namespace tervian::expr;

namespace {

// One text tried both ways, each with its own outcome: a bare condition such as 12.5 > 10 is a
// rule but no formula, 7.5 is a formula but no rule, and a CASE giving 'Y' is both.
struct Case {
    const char* text;
    const char* formula;  // nullptr: the formula fails
    const char* rule;     // nullptr: the rule fails
};

}  // namespace

TEST(Expression, FormulasAndRulesGiveTheirValues) {
    // Some rows pin the order of working: 24 / 2 / 3 is 12 / 3 = 4, where grouping from the right
    // would give 36. In the CASE multiplied by 10 the second branch gives 2, so the whole is 20.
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
        // Names the row in a failure, since all rows share the same expectation lines.
        SCOPED_TRACE(c.text);
        // The pointer is tested before conversion because fromUtf8 turns nullptr into an empty
        // QString, which would equal an empty result.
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
        // Reached only when nothing was thrown; the empty text then fails the comparison with the
        // expected message.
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
    // Smaller than the ninth decimal place, so nothing of it is left.
    EXPECT_EQ(numberText(1e-12), "0");
}

// ROUND was worked in binary (ROUND(1.005, 2) gave 1) and long numbers lost their last
// digits (123456789.123456789 came back as 123456789.123456791).
TEST(Expression, NumbersAreWorkedAsDecimals) {
    // Halves round away from zero on both sides. ROUND(1.0049, 2) must round once: going through
    // 1.005 would give 1.01. Negative places round left of the point: 1250 is 12.5 hundreds, hence
    // 1300.
    const struct {
        const char* text;
        const char* value;
    } cases[] = {
        {"ROUND(1.005, 2)", "1.01"},
        {"ROUND(-1.005, 2)", "-1.01"},
        {"ROUND(2.675, 2)", "2.68"},
        {"ROUND(1.0049, 2)", "1"},
        {"ROUND(1250, -2)", "1300"},
        {"ROUND(1249.99, -2)", "1200"},
        {"ROUND(7.5)", "8"},
        {"123456789.123456789", "123456789.123456789"},
        {"123456789.123456789 * 1", "123456789.123456789"},
        {"'123456789.123456789' + 0", "123456789.123456789"},
        {"0.1 + 0.2 - 0.3", "0"},
        {"1.1 * 1.1", "1.21"},
        {"100000000000000000 + 1", "100000000000000001"},
        {"10 / 4", "2.5"},
        {"1 / 3", "0.333333333"},
        {"CASE WHEN 0.1 + 0.2 = 0.3 THEN 'Y' ELSE 'N' END", "Y"},
        {"'1e3' * 2", "2000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(evaluateFormula(QString::fromUtf8(c.text)), QString::fromUtf8(c.value)) << c.text;
    // In binary doubles the sum is 0.30000000000000004 and the rule would give N.
    EXPECT_EQ(evaluateRule("0.1 + 0.2 = 0.3"), "Y");
    // A result typed into a box goes into its formula as typed.
    EXPECT_EQ(decimalText("123456789.123456789"), "123456789.123456789");
    EXPECT_EQ(decimalText("+12.50"), "12.5");
    EXPECT_EQ(decimalText(""), "0");
    EXPECT_THROW(decimalText("1234567890123456789012345678901234567890"), EvalError);
    EXPECT_THROW(evaluateFormula("99999999999999999999 * 99999999999999999999"), EvalError);
    // U+0663 is a digit to Unicode, but not one a number may be written with here.
    EXPECT_THROW(evaluateFormula(QString::fromUtf8("1\u0663")), EvalError);
}

// A formula nested 8,000 deep crashed the laboratory program at result entry.
TEST(Expression, AFormulaNestedTooDeeplyIsRefusedNotRun) {
    const auto nested = [](int depth, const QString& open, const QString& inner, const QString& close) {
        return open.repeated(depth) + inner + close.repeated(depth);
    };
    // The rows using MaxNesting + 1 stand just past the limit. The last row holds an unknown name,
    // yet the depth must be what is reported.
    const struct {
        const char* what;
        QString text;
    } deep[] = {
        {"brackets", nested(8000, "(", "1", ")")},
        {"brackets and sums", nested(MaxNesting + 1, "(1 + ", "1", ")")},
        {"signs", QString("-").repeated(20000) + "1"},
        {"NOTs", QString("NOT ").repeated(MaxNesting + 1) + "1 = 1"},
        {"CASEs", nested(MaxNesting + 1, "CASE WHEN 1 = 1 THEN ", "1", " END")},
        {"ROUNDs", nested(MaxNesting + 1, "ROUND(", "1", ", 0)")},
        {"names", nested(9000, "(", "HB * 2", ")")},
    };
    for (const auto& c : deep) {
        SCOPED_TRACE(c.what);
        try {
            evaluate(c.text);
            // Without this, a text that evaluates without throwing would pass the try block
            // unnoticed.
            ADD_FAILURE() << "evaluated";
        } catch (const EvalError& e) {
            EXPECT_EQ(e.message(), tooDeepMessage());
        }
        EXPECT_TRUE(nestsTooDeeply(c.text));
    }
    EXPECT_EQ(tooDeepMessage(), "The formula is nested too deeply: at most 500 brackets, signs, NOTs and CASEs may "
                                "stand one inside another.");
    // Up to the limit it is worked out; a long flat formula is no nesting.
    EXPECT_EQ(evaluateFormula(nested(MaxNesting - 1, "(", "1", ")")), "1");
    // 20000 additions side by side stay on one level, so length alone must not count towards the
    // limit.
    EXPECT_EQ(evaluateFormula(QString("1 + ").repeated(20000) + "1"), "20001");
    EXPECT_FALSE(nestsTooDeeply(nested(MaxNesting - 1, "(", "HB", ")")));
    EXPECT_FALSE(nestsTooDeeply("(HB + MCV) / 2"));
}
