#pragma once

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace tervian::report {

// A failure of the report layer: a template that cannot be read, a source that is not
// registered, a section the report lacks, no printer. The report run logs it.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& description)
        : std::runtime_error(description.toStdString()), description_(description) {}
    QString description() const { return description_; }

private:
    QString description_;
};

// Lengths in a definition are twips (1/1440 inch, 20 to a point), the unit the print
// settings' section sizes are given in.
constexpr int TwipsPerInch = 1440;
constexpr int TwipsPerPoint = 20;

struct FontSpec {
    QString family = QStringLiteral("DejaVu Sans");
    double points = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum class Align { Left, Center, Right };

// One thing drawn in a section, at x/y inside the section, in a width x height box.
struct ReportItem {
    enum class Kind {
        Text,       // value: the literal text
        Field,      // value: a column of the report's rows
        Parameter,  // value: a parameter's formula name, "{?@Fromdate}"
        Special,    // value: PageNumber, TotalPages, PageNofM, PrintDate, PrintTime, Title, RecordNumber, GroupNumber
        Sum,        // value: a column; the total over the group (group footer) or the report
        Count,      // value: a column or empty; the rows counted the same way
        Line,       // a horizontal rule across the box's width at its top
        RichText,   // value: a column holding RTF, drawn with its formatting inside the box
    };
    Kind kind = Kind::Text;
    int x = 0, y = 0, width = 0, height = 0;
    QString value;
    bool hasFont = false;  // false: the report's font
    FontSpec font;
    Align align = Align::Left;
    QString format;  // numbers: "0", "0.00", "#,##0.00"; dates: "dd/MM/yyyy"
    bool wrap = false;  // a field whose text breaks into lines, its band growing to hold them
};

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter, NoData };

struct SectionDefinition {
    SectionKind kind = SectionKind::Detail;
    int group = 0;  // 1-based level for group headers and footers
    QString name;   // addressed by this name (TervianHeader, TervianFooter, ...)
    int height = 0; // twips
    bool suppressed = false;
    QList<ReportItem> items;
};

struct GroupDefinition {
    QString field;              // rows are grouped while this column keeps its value
    bool newPageAfter = false;  // each group after the first starts a page
};

enum class ParameterType { Number, Text, Date, Boolean };

struct ParameterDefinition {
    QString name;  // formula form, "{?@Companycode}"
    ParameterType type = ParameterType::Number;
};

// Everything a report layout says: where its rows come from, what it asks for, and
// what is drawn in which section.
struct ReportDefinition {
    QString title;
    QStringList tables;  // the data source's tables; the first feeds the rows
    QList<ParameterDefinition> parameters;
    QList<GroupDefinition> groups;
    QList<SectionDefinition> sections;
    FontSpec font;
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{720, 720, 720, 720};  // twips: left, top, right, bottom

    // The section of a kind (and group level), or nullptr.
    const SectionDefinition* find(SectionKind kind, int group = 0) const;
    SectionDefinition* find(SectionKind kind, int group = 0);
    // The default name of a section of that kind ("PageHeader", "GroupFooter1", ...).
    static QString defaultName(SectionKind kind, int group = 0);
};

// Reads a report template (the text format below); throws ReportError naming the line.
ReportDefinition parseTemplate(const QString& text);
// Reads a template file; throws ReportError when it cannot be read or parsed.
ReportDefinition loadTemplateFile(const QString& path);
// Writes a definition in the template format (parseTemplate reads it back unchanged).
QString writeTemplate(const ReportDefinition& definition);

}  // namespace tervian::report
