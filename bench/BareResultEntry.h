#pragma once

// A laboratory result entry's first round trip as the bare engine sends it: the statements
// the suite's save sends with its transaction's start (the report settings' method-type
// switch, the invoice's lines taken for update and read with their tests, the entry's
// number taken from the series' counter row), each checked as the save checks it. The
// result entry benchmark and the hospital day's bare counter share it.

#include "bench/BenchSupport.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "programs/lab/invoice/InvoiceRecords.h"
#include "programs/lab/results/ResultRecords.h"
#include "shared/admin/OptionRecords.h"

#include <QHash>
#include <QSqlQuery>
#include <stdexcept>

namespace tervian::bench {

class BareResultOpening {
public:
    explicit BareResultOpening(db::Database& db)
        : db_(db),
          methodOption_(QStringLiteral("SELECT Propertyname, Propertyvalue, defaultproperty, typeofproperty FROM "
                                       "lab_property WHERE typeofproperty = ? AND ")
                        + db.dialect().equalsIgnoringCase(QStringLiteral("Propertyname"))
                        + QStringLiteral(" ORDER BY typeofproperty, Propertyname")),
          takeLines_(QStringLiteral("SELECT l.Invoice_line_no, l.Testcode, l.Activeflag, l.IsResultEntered, t.TestName, "
                                    "l.SampleNo, l.ProfileNo, l.TestRate, l.Quantity, l.Rate1 FROM labInvoiceDtl l "
                                    "LEFT JOIN LAB_TestMaster t ON t.TestCode = l.Testcode WHERE l.CompanyCode = ? AND "
                                    "l.YearCode = ? AND l.InvoiceNo = ? ORDER BY l.Invoice_line_no")
                     + (db.engine() == db::Engine::Postgres ? QStringLiteral(" FOR UPDATE OF l") : QString())),
          takeNumber_(labSeriesTakeSql(db, "lab_ResultEntry", "EntryNo")) {}

    // Throws unless the hand-written statements are the suite's (bench::sameStatement).
    void check() const {
        db::Transaction unit(db_);  // the lines' lock clause is a save's; nothing is sent
        sameStatement("the result entry's method-type switch", methodOption_, admin::options::methodTypeRead().sql);
        sameStatement("the result entry's invoice lines", takeLines_, lab::invoiceLinesTaking(unit, 1, 1).sql);
        unit.rollback();
    }

    struct Opened {
        int methodType = 0;
        int entryNo = 0;
    };
    // Inside the entry's transaction: the three in one round trip. Throws unless every line
    // the entry results is on the invoice, in force and waiting for its result.
    Opened open(const lab::ResultEntry& e, int company, int year) {
        std::vector<QSqlQuery> taken = db_.execTogether(
            {{methodOption_, {QStringLiteral("Report"), QStringLiteral("chkMethod")}},
             {takeLines_, {company, e.InvoiceYearCode, e.InvoiceNo}},
             {takeNumber_, {company, year, company, year, year, lab::ResultSeries}}});
        Opened opened;
        if (QSqlQuery& option = taken[0]; option.next())
            opened.methodType =
                (option.value(1).isNull() ? option.value(2) : option.value(1)).toString().trimmed() == QLatin1String("Y");
        QHash<int, std::pair<int, bool>> waiting;  // by line: its test, whether it waits for a result
        for (QSqlQuery& lines = taken[1]; lines.next();)
            waiting.insert(lines.value(0).toInt(),
                           {lines.value(1).toInt(), lines.value(2).toInt() == 1 && lines.value(3).toInt() != 1});
        for (const lab::ResultLine& l : e.lines) {
            const auto found = waiting.constFind(l.InvoiceLineNo);
            if (found == waiting.constEnd() || found->first != l.Testcode || !found->second)
                throw std::runtime_error("an invoice line of the entry does not wait for its result");
        }
        if (!taken[2].next())
            throw std::runtime_error("the result series has no row");
        opened.entryNo = taken[2].value(0).toInt();
        return opened;
    }

private:
    db::Database& db_;
    QString methodOption_, takeLines_, takeNumber_;
};

}  // namespace tervian::bench
