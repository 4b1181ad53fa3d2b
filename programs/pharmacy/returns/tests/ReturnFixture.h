#pragma once
// The sales database with a saved bill to return against: bill 1 of year 24 sells 5 of
// batch P1 (10.00) and 2 of batch C1 (40.00), leaving 15 and 8 in stock.

#include "kit/forms/EntryGrid.h"
#include "programs/pharmacy/returns/ReturnRecords.h"
#include "programs/pharmacy/documents/StockRecords.h"
#include "programs/pharmacy/sales/tests/SalesFixture.h"
#include "runtime/Errors.h"
#include "testing/FormDriver.h"

#include <QApplication>
#include <functional>
#include <memory>

namespace tervian::pharma::testing {

// The cells of a grid column, top to bottom, joined by commas.
inline QString columnText(const ui::EntryGrid& grid, int column) {
    QStringList cells;
    for (int row = 0; row < grid.rowCount(); ++row)
        cells << grid.text(row, column);
    return cells.join(',');
}

class ReturnTest : public SalesTest {
protected:
    qint32 p1 = 0, c1 = 0;
    PharmaSale bill;

    void SetUp() override {
        SalesTest::SetUp();
        if (IsSkipped())
            return;
        p1 = batch(Paracetamol, "P1", 20);
        c1 = batch(Cough, "C1", 10, "40.00");
        bill = cashBill({line(p1, 5), line(c1, 2)});
        Save_NewSale(bill, 0);
    }

    // A return against the bill with the quantities of its lines in order (0 for none).
    SalesReturn againstBill(std::vector<qint64> quantities, qint32 salesCode = 1, qint16 salesYear = 24) {
        SalesReturn r;
        r.salesCode = salesCode;
        r.salesYearCode = salesYear;
        r.remarks = QStringLiteral("BROKEN STRIP");
        const std::vector<ReturnableLine> lines = returnableLines(salesCode, salesYear);
        for (std::size_t i = 0; i < lines.size() && i < quantities.size(); ++i) {
            ReturnLine l = lines[i].line;
            l.returnQty = quantities[i];
            r.lines.push_back(l);
        }
        return r;
    }
    // A return without a bill of the quantities of the batches.
    SalesReturn withoutBill(std::vector<std::pair<qint32, qint64>> batches, const char* net) {
        SalesReturn r;
        r.remarks = QStringLiteral("WALK IN");
        r.returnValue = rupees(net);
        qint16 row = 1;
        for (const auto& [stockCode, qty] : batches) {
            ReturnLine l;
            const SaleLine sold = line(stockCode, qty);
            l.sno = row++;
            l.itemCode = sold.itemCode;
            l.batch = sold.batch;
            l.expiryDate = sold.expiryDate;
            l.mrp = sold.mrp;
            l.returnQty = qty;
            l.stockCode = stockCode;
            r.lines.push_back(l);
        }
        return r;
    }
    // The text of the refusal of a save; empty when it went through.
    QString refusalOf(const std::function<void()>& save) {
        try {
            save();
        } catch (const runtime::AppError& e) {
            return e.description();
        } catch (const db::SaveRefused& e) {
            return e.text();
        }
        return {};
    }
    // What the bill's readers subtract: the sum of its returns' values.
    QString returnedValue(qint32 salesCode = 1, qint16 salesYear = 24) {
        return db::Money::fromVariant(db().scalar("SELECT COALESCE(SUM(Returnvalue), 0) FROM Phtr_SalesReturnMaster "
                                                  "WHERE Salescode = ? AND SalesRefYearCode = ?",
                                                  {salesCode, salesYear}))
            .toString();
    }
};

// A return window shown over that database, signed in with every right, driven by its
// controls; openWindow() builds it after what a test puts in first.
template <class Window>
class ReturnFormTest : public ReturnTest {
protected:
    void SetUp() override {
        ReturnTest::SetUp();
        if (IsSkipped())
            return;
        runtime::loginContext().UserCode = 1;
        beforeOpening();
        form = std::make_unique<Window>();
        form->show();
        QApplication::processEvents();
        driver = std::make_unique<tervian::testing::FormDriver>(*form);
    }
    void TearDown() override {
        driver.reset();
        if (form)
            form->closeWithoutAsking();
        form.reset();
        ReturnTest::TearDown();
    }
    virtual void beforeOpening() {}
    ui::EntryGrid& grid(const QString& name) { return driver->find<ui::EntryGrid>(name); }

    tervian::testing::ScriptedModals modals;
    std::unique_ptr<Window> form;
    std::unique_ptr<tervian::testing::FormDriver> driver;
};

}  // namespace tervian::pharma::testing
