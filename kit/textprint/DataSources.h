#pragma once

#include <QString>
#include <QVector>

namespace tervian::textprint {

// What a caption of a document kind stands for besides a column of its data.
enum class Computed {
    None,             // the column named
    RowNumber,        // CurrentRow
    AddedAmount,      // the column, and its value is added to AmountTotal once per row
    AmountTotal,      // AmountTotal
    PaymentModeWord,  // "CASH" for mode 2, "CHEQUE" for any other number
    AmountInWords,    // the amount of the column in words (amountInWords)
    NotCarried,       // offered by the designer, but the kind's data has no such value: blank
};

// The part of the page a caption belongs to in the designer's field tree.
enum class Section { Header, Body, Footer };

struct KindField {
    QString caption;  // as templates spell it; matched in capitals
    QString column;   // of the kind's data (names matched case-blind)
    Computed computed = Computed::None;
    Section section = Section::Header;
};

// The values a data source's parameters take from the job.
enum class Bind { CompanyCode, YearCode, DocNo, DocIPNo, DocNoAsNumber };

struct KindParameter {
    QString name;  // "@Billno"
    Bind value;
};

// A document kind that text print formats serve. Its data is the named query `source`
// (report::NamedQueries): the subsystem that keeps the document registers a query of
// that name with these parameters, whose rows are the document's lines in print order
// and whose columns are the captions' columns. A kind whose query is not registered
// yet prints its computed captions and blanks.
struct DocumentKind {
    int formatCode = 0;  // PRINTINGPREFORMAT.FormatCode
    QString name;        // "OP Billing"; printing forms pass it in capitals
    QString reader;      // the routine name failures are logged under
    QString source;      // the named query
    QVector<KindParameter> parameters;
    QVector<KindField> fields;
    bool companyExtras = false;  // outside the body the pharmacy company's phone and address
};

// The ten kinds, in the order captions are looked up.
const QVector<DocumentKind>& documentKinds();
// The kind whose name in capitals is exactly the text; nullptr for none.
const DocumentKind* documentKindOf(const QString& docKind);

// Why a document of the kind (in capitals) cannot be printed in this program, in words for
// its user: no subsystem of this program registered the kind's data (its named query),
// as another program keeps such documents. Empty when it can, or the kind is none of the ten.
QString unprintableKind(const QString& docKind);

// The kind whose FormatCode it is; nullptr for none.
const DocumentKind* documentKindOfCode(int formatCode);

// The captions every kind resolves besides its own: the page numbers.
bool isPageCaption(const QString& caption);

// True when the engine gives the caption a place for the kind (case-blind): one of the
// kind's fields or a page caption.
bool resolvesCaption(const DocumentKind& kind, const QString& caption);

// The caption of the first data field ("[Caption,...") of the template that the kind
// does not resolve, as written ("[" for an empty one); empty when every one
// resolves. An amount field's caption resolves without its mark ("[#Net Amount,...").
// Brackets inside a totals field ($...$) are positions, not captions.
QString unresolvedCaption(const DocumentKind& kind, const QString& templateText);

// The text of a caption for the current document of PrintJobState: "PAGE NO" and
// "TOTAL PAGE COUNT" for every kind, else the kind's vocabulary; empty for a caption
// the kind does not know. Never throws: failures are logged and give the text found.
QString Get_DBField(const QString& caption);

// The number of body rows of the current document; throws when its data cannot be read.
int documentRowCount();

// Forgets the document data read so far: every job reads its document afresh, once.
void forgetDocumentData();

// The text form of a value of the data: Null empty, dates "dd/MM/yyyy", numbers plain.
QString valueText(const QVariant& value);

}  // namespace tervian::textprint
