// The one expression evaluator: arithmetic worked out in decimal, alone (totals of
// printed bills) and inside record-selection formulas.
#include "platform/report/ReportDefinition.h"
#include "platform/report/SelectionFormula.h"

#include <gtest/gtest.h>

using namespace tervian::report;

namespace {

TEST(ArithmeticTest, WorksOutInDecimal) {
    struct Case {
        const char* expression;
        const char* value;  // nullptr: cannot be worked out
    } cases[] = {
        {"1000+50+25.5", "1075.5"},     {"1250/3", "416.666666667"}, {"1000*12.5/100", "125"},
        {"0.1+0.2", "0.3"},             {"2-5", "-3"},               {"-(2+3)*4", "-20"},
        {" ( 1 + 2 ) * ( 3 - 1 ) ", "6"}, {"10/4", "2.5"},            {"7", "7"},
        {"1/0", nullptr},               {"1+", nullptr},             {"(1", nullptr},
        {"{Amount}+1", nullptr},        {"'1'+1", nullptr},          {"1 2", nullptr},
        {"99999999999999999999*99999999999999999999", nullptr},      {"", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<Decimal> value = evaluateArithmetic(c.expression);
        if (!c.value) {
            EXPECT_FALSE(value.has_value()) << c.expression;
            continue;
        }
        ASSERT_TRUE(value.has_value()) << c.expression;
        EXPECT_EQ(value->toString().toStdString(), c.value) << c.expression;
    }
    EXPECT_EQ(evaluateArithmetic("1250/3")->rounded(2).toString().toStdString(), "416.67");
    EXPECT_EQ(evaluateArithmetic("1250.5/3")->rounded(2).toString().toStdString(), "416.83");
    EXPECT_EQ(Decimal::parse("-0.125")->rounded(2).toString().toStdString(), "-0.13");  // halves away from zero
    EXPECT_EQ(Decimal::parse(" 12.50 ")->toString().toStdString(), "12.5");
    EXPECT_FALSE(Decimal::parse("1,000").has_value());
}

TEST(ArithmeticTest, SelectionFormulasCompareArithmetic) {
    struct Case {
        const char* formula;
        bool accepted;
    } cases[] = {
        {"{Amount} - {Paid} > 0", true},  {"{Amount} - {Paid} = 0.1", true},   {"({Amount} + 1) * 2 = 2.6", true},
        {"{Amount} * 3 = 0.9", true},     {"({Paid} = 0.2 Or {Paid} = 9)", true}, {"-{Paid} < 0", true},
        {"{Amount} / 0 > 0", false},      {"{Name} + 1 > 0", false},
    };
    for (const Case& c : cases) {
        SelectionFormula formula = SelectionFormula::parse(c.formula);
        formula.bind({"Amount", "Paid", "Name"});
        EXPECT_EQ(formula.accepts({QString("0.3"), 0.2, QString("RAMAN")}), c.accepted) << c.formula;
    }
    EXPECT_THROW(SelectionFormula::parse("({Amount} + 1"), ReportError);
}

// A selection formula nested thousands deep ran the parser off its stack.
TEST(ArithmeticTest, ASelectionFormulaNestedTooDeeplyIsRefused) {
    const QString tooDeep[] = {
        QString("(").repeated(20000) + "{Amount} > 0" + QString(")").repeated(20000),
        QString("Not ").repeated(20000) + "{Amount} > 0",
        QString("-").repeated(20000) + "{Amount} > 0",
        "{Amount} > " + QString("(").repeated(20000) + "1" + QString(")").repeated(20000),
    };
    for (const QString& text : tooDeep) {
        try {
            SelectionFormula::parse(text);
            ADD_FAILURE() << "parsed";
        } catch (const ReportError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("it is nested too deeply: at most 500 brackets, signs "
                                                             "and Nots may stand one inside another"))
                << e.what();
        }
    }
    EXPECT_FALSE(evaluateArithmetic(QString("(").repeated(20000) + "1" + QString(")").repeated(20000)).has_value());
    SelectionFormula fine = SelectionFormula::parse(QString("(").repeated(200) + "{Amount} > 0" + QString(")").repeated(200));
    fine.bind({"Amount"});
    EXPECT_TRUE(fine.accepts({QString("0.3")}));
}

// Conditions and terms chained fifty thousand long, as a report's selection may be
// written out of a long list of numbers, are worked out as a short chain is: a chain once
// went as deep as it was long, on the parse, the binding, the test of a row and the
// freeing of the formula, and ran off the stack.
TEST(ArithmeticTest, ASelectionFormulaChainedFiftyThousandLongIsWorkedOut) {
    constexpr int Long = 50000;
    QStringList numbers, allBut, terms;
    for (int i = 1; i <= Long; ++i) {
        numbers << QStringLiteral("{No} = %1").arg(i);
        allBut << QStringLiteral("{No} <> %1").arg(i + 1);
        terms << QStringLiteral("1");
    }
    struct Case {
        QString formula;
        QVariant no;
        bool accepted;
    } cases[] = {
        {numbers.join(" Or "), 1, true},
        {numbers.join(" Or "), Long, true},
        {numbers.join(" Or "), Long + 1, false},
        {allBut.join(" And "), 1, true},
        {allBut.join(" And "), Long, false},
        {"(" + numbers.join(" Or ") + ") And Not (" + allBut.join(" And ") + ")", 7, true},
        {terms.join(" + ") + " = {No}", Long, true},
        {terms.join(" * ") + " - " + terms.join(" - ") + " = {No}", 1 - Long, true},
    };
    for (const Case& c : cases) {
        SelectionFormula formula = SelectionFormula::parse(c.formula);
        formula.bind({"No"});
        EXPECT_EQ(formula.accepts({c.no}), c.accepted) << c.formula.left(60).toStdString() << " " << c.no.toInt();
    }
    EXPECT_EQ(evaluateArithmetic(terms.join("+"))->toString().toStdString(), "50000");
}

}  // namespace
