/*
 * Turns the text of a report template into a ReportDefinition and writes a definition back as
 * template text. Reading takes two passes: expand() first flattens the text and its parts into one
 * list of lines, each remembering where it came from, then parseTemplate() walks that list,
 * keeping the block it is in and handing each item line to Parser::item(). What cannot be read
 * ends in a ReportError that stops the whole parse, so no half-read definition is returned. The
 * two lookup tables and the word functions serve both directions, so a word changed for reading
 * has to keep matching what writeTemplate() puts out.
 */
#include "platform/report/ReportDefinition.h"

#include "platform/report/Templates.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringConverter>
#include <QTextStream>

// The report template format: a text file a user can edit, of "key = value" lines in
// [blocks]. Blank lines and lines starting with '#' or ';' are ignored; keys and block
// names are read without regard to case. Lengths are twips (1440 to an inch).
//
//   [Report]
//   Title       = State List
//   Source      = SP_Rpt_StateList        the named query that gives the rows; a
//                                         "database.dbo." prefix is ignored; further
//                                         names after commas are further tables
//   Parameter   = {?@companycode}, number one line a parameter: number|text|date|boolean
//   Paper       = A4                      A4, A5, Letter or Legal
//   Orientation = portrait                or landscape
//   Margins     = 720, 720, 720, 720      left, top, right, bottom
//   Font        = DejaVu Sans, 10         family, points, then bold / italic / underline
//
//   [Group]                               one block a level, the outermost first
//   Field       = Statename
//   NewPage     = yes                     each group after the first starts a page
//
//   [ReportHeader] [PageHeader] [GroupHeader 1] [Detail] [GroupFooter 1]
//   [PageFooter] [ReportFooter] [NoData]  the sections; NoData is drawn when no row comes
//   Name        = TervianHeader           the name the section is addressed by
//   Height      = 400
//   Suppress    = yes
//   Text        = x, y, width, height, "literal text"   (a quote inside is doubled)
//   Field       = x, y, width, height, Column
//   Parameter   = x, y, width, height, {?@Fromdate}
//   Special     = x, y, width, height, PageNumber       or TotalPages, PageNofM,
//                                         PrintDate, PrintTime, Title, RecordNumber, GroupNumber
//   Sum         = x, y, width, height, Column           total of the group or report
//   Count       = x, y, width, height, Column           rows of the group or report
//   Line        = x, y, width, height                   a rule along the box's top
//
// An item line may end in options, each after a semicolon:
//   ; font = DejaVu Sans, 12, bold   ; align = right   ; format = #,##0.00   ; wrap = on
// format: "0" whole numbers, "0.00" two decimals, "#,##0.00" with thousands separators,
// anything else is a date or time pattern such as "dd/MM/yyyy".
// wrap = on: a field's text breaks into lines at its box's width (and at its own line
// breaks; a word wider than the box between its letters); the band grows below the box as
// far as the lines need.
//
// A line may name a shared part, whose lines stand in its place:
//   Include = CompanyAddressTitle; Address = CmpAddress; Title = OP BILL
// The part is the file CompanyAddressTitle.tvp (see Templates.h for where it is found);
// each "${Address}" in it reads the value given (a value cannot hold a semicolon). A part
// may hold items, whole sections or further includes; the company headings, the page
// footer and the "No Records Found" section are parts, written once.

namespace tervian::report {

namespace {

// Keys are lower case because parseTemplate() lowers the block name before it looks here; a key
// with a capital would never be found.
const QHash<QString, SectionKind>& sectionKinds() {
    static const QHash<QString, SectionKind> kinds{
        {"reportheader", SectionKind::ReportHeader}, {"pageheader", SectionKind::PageHeader},
        {"groupheader", SectionKind::GroupHeader},   {"detail", SectionKind::Detail},
        {"groupfooter", SectionKind::GroupFooter},   {"pagefooter", SectionKind::PageFooter},
        {"reportfooter", SectionKind::ReportFooter}, {"nodata", SectionKind::NoData},
    };
    return kinds;
}

// Used both ways: parseTemplate() looks up a kind by its lower-case key and kindWord() looks up
// the key by its kind. Each kind therefore needs exactly one key here, or the written word would
// depend on the hash's order.
const QHash<QString, ReportItem::Kind>& itemKinds() {
    static const QHash<QString, ReportItem::Kind> kinds{
        {"text", ReportItem::Kind::Text},       {"field", ReportItem::Kind::Field},
        {"parameter", ReportItem::Kind::Parameter}, {"special", ReportItem::Kind::Special},
        {"sum", ReportItem::Kind::Sum},         {"count", ReportItem::Kind::Count},
        {"line", ReportItem::Kind::Line},       {"richtext", ReportItem::Kind::RichText},
    };
    return kinds;
}

// Searches the table by value, then raises the first letter: Field comes from "field", Richtext
// from "richtext". The capital is only for the eye, as keys are lowered again on reading. A kind
// absent from the table gives an empty word.
QString kindWord(ReportItem::Kind kind) {
    for (auto it = itemKinds().cbegin(); it != itemKinds().cend(); ++it)
        if (it.value() == kind) {
            QString word = it.key();
            word[0] = word[0].toUpper();
            return word;
        }
    return {};
}

// The words, lowered, must equal the keys of sectionKinds(), or a written template could not be
// read back. They also form the default section names, so changing one changes the name by which
// an unnamed section is addressed.
QString sectionWord(SectionKind kind) {
    switch (kind) {
    case SectionKind::ReportHeader: return QStringLiteral("ReportHeader");
    case SectionKind::PageHeader: return QStringLiteral("PageHeader");
    case SectionKind::GroupHeader: return QStringLiteral("GroupHeader");
    case SectionKind::Detail: return QStringLiteral("Detail");
    case SectionKind::GroupFooter: return QStringLiteral("GroupFooter");
    case SectionKind::PageFooter: return QStringLiteral("PageFooter");
    case SectionKind::ReportFooter: return QStringLiteral("ReportFooter");
    case SectionKind::NoData: return QStringLiteral("NoData");
    }
    return {};
}

// Reads single values and knows the place they stand in. Whoever uses it sets lineNo and part
// before each line, since fail() takes the place in its message from them.
struct Parser {
    int lineNo = 0;
    QString part;  // empty: the template itself

    // Being [[noreturn]], it may end a function that returns a value, as in flag(), and a switch
    // case without a break.
    [[noreturn]] void fail(const QString& what) const {
        // The line number counts within the named part's own text, not within the flattened list,
        // so it matches what an editor shows for that part.
        if (part.isEmpty())
            throw ReportError(QStringLiteral("Report template line %1: %2").arg(lineNo).arg(what));
        throw ReportError(QStringLiteral("Report part %1 line %2: %3").arg(part).arg(lineNo).arg(what));
    }

    // Takes a sign, so "-20" passes; a caller that needs a range checks it itself, as for heights
    // and group levels. Empty text, "12.5" and a number too large for an int all fail.
    int number(const QString& text) const {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        if (!ok)
            fail(QStringLiteral("\"%1\" is not a whole number").arg(text.trimmed()));
        return value;
    }

    bool flag(const QString& text) const {
        const QString v = text.trimmed().toLower();
        if (v == "yes" || v == "true" || v == "1")
            return true;
        if (v == "no" || v == "false" || v == "0")
            return false;
        fail(QStringLiteral("\"%1\" is not yes or no").arg(text.trimmed()));
    }

    // An empty family keeps the one of base: ", 12" changes only the size. Both callers leave base
    // out, so whatever a font line omits comes from the defaults of FontSpec, and an item's font
    // does not inherit from the font of [Report].
    FontSpec font(const QString& text, FontSpec base = {}) const {
        const QStringList parts = text.split(QLatin1Char(','));
        FontSpec f = base;
        if (!parts.value(0).trimmed().isEmpty())
            f.family = parts.value(0).trimmed();
        // Without a comma the size of base stays. With one, a size must follow: "DejaVu Sans,"
        // fails because its second piece is empty.
        if (parts.size() > 1) {
            bool ok = false;
            f.points = parts[1].trimmed().toDouble(&ok);
            if (!ok || f.points <= 0)
                fail(QStringLiteral("\"%1\" is not a font size").arg(parts[1].trimmed()));
        }
        // Styles are cleared before the list is read, so they come from this text alone and a bold
        // base does not carry over.
        f.bold = f.italic = f.underline = false;
        for (int i = 2; i < parts.size(); ++i) {
            const QString style = parts[i].trimmed().toLower();
            if (style == "bold") f.bold = true;
            else if (style == "italic") f.italic = true;
            else if (style == "underline") f.underline = true;
            else fail(QStringLiteral("unknown font style \"%1\"").arg(parts[i].trimmed()));
        }
        return f;
    }

    // x, y, width, height[, content][; option]...
    ReportItem item(ReportItem::Kind kind, const QString& text) const {
        ReportItem it;
        it.kind = kind;
        int pos = 0;
        int numbers[4];
        // The loop runs over references so that it can tell the last number by its address. The
        // first three must each be followed by a comma; the fourth may end at a comma, a semicolon
        // or the end of the text.
        for (int& n : numbers) {
            const int comma = text.indexOf(QLatin1Char(','), pos);
            const bool last = &n == &numbers[3];
            int end = comma < 0 ? text.size() : comma;
            // For the fourth number a semicolon may come before the next comma. In "0, 0, 9000,
            // 20; font = DejaVu Sans, 8" the next comma belongs to the font; without this the
            // number would be read as "20; font = DejaVu Sans" and fail.
            if (last) {
                const int semi = text.indexOf(QLatin1Char(';'), pos);
                if (semi >= 0 && semi < end)
                    end = semi;
            }
            if (comma < 0 && !last)
                fail(QStringLiteral("an item needs x, y, width and height"));
            n = number(text.mid(pos, end - pos));
            // Steps over a comma but stays on a semicolon, so the options that follow are still
            // introduced by theirs when the content is cut off below.
            pos = end < text.size() && text[end] == QLatin1Char(',') ? end + 1 : end;
        }
        it.x = numbers[0];
        it.y = numbers[1];
        it.width = numbers[2];
        it.height = numbers[3];

        QString rest = text.mid(pos);
        QString content;
        const QString lead = rest.trimmed();
        // A quoted text is scanned character by character because it may hold commas, semicolons
        // and quotes itself. From "5"" pipe; new" the content becomes 5" pipe; new, its inner
        // semicolon starting no option and its spaces kept.
        if (lead.startsWith(QLatin1Char('"'))) {
            // The position is searched in rest, not in the trimmed lead, because the loop and the
            // cut after it index into rest.
            int i = rest.indexOf(QLatin1Char('"')) + 1;
            bool closed = false;
            for (; i < rest.size(); ++i) {
                if (rest[i] == QLatin1Char('"')) {
                    // Looks one character ahead: two quotes together give one and the scan goes
                    // on, a single one closes the text. The extra step skips the second quote,
                    // which would otherwise be taken as the closing one.
                    if (i + 1 < rest.size() && rest[i + 1] == QLatin1Char('"')) {
                        content += QLatin1Char('"');
                        ++i;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                content += rest[i];
            }
            if (!closed)
                fail(QStringLiteral("a text has no closing quote"));
            rest = rest.mid(i);
            if (!rest.trimmed().isEmpty() && !rest.trimmed().startsWith(QLatin1Char(';')))
                fail(QStringLiteral("unexpected \"%1\" after a text").arg(rest.trimmed()));
        } else {
            // Unquoted content runs to the first semicolon, so it may hold commas but no
            // semicolon. A Text item may be given this way too, losing the spaces around it.
            const int semi = rest.indexOf(QLatin1Char(';'));
            content = (semi < 0 ? rest : rest.left(semi)).trimmed();
            rest = semi < 0 ? QString() : rest.mid(semi);
        }
        it.value = content;
        // A Line draws without content, a Count may leave its column out, and a Text may be empty;
        // the other kinds need a value.
        if (kind != ReportItem::Kind::Line && kind != ReportItem::Kind::Count && kind != ReportItem::Kind::Text
            && it.value.isEmpty())
            fail(QStringLiteral("the item names nothing to show"));

        // Splitting is on every semicolon, so no option value can contain one, while commas pass:
        // "#,##0.00" arrives whole. An option given twice takes its last value.
        for (const QString& option : rest.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (option.trimmed().isEmpty())
                continue;
            const int eq = option.indexOf(QLatin1Char('='));
            if (eq < 0)
                fail(QStringLiteral("option \"%1\" has no value").arg(option.trimmed()));
            const QString key = option.left(eq).trimmed().toLower();
            const QString value = option.mid(eq + 1).trimmed();
            if (key == "font") {
                // Marks the font as the item's own. writeTemplate() writes a font only where this
                // is set.
                it.hasFont = true;
                it.font = font(value);
            } else if (key == "align") {
                const QString a = value.toLower();
                if (a == "left") it.align = Align::Left;
                else if (a == "center" || a == "centre") it.align = Align::Center;
                else if (a == "right") it.align = Align::Right;
                else fail(QStringLiteral("unknown alignment \"%1\"").arg(value));
            } else if (key == "format") {
                it.format = value;
            } else if (key == "wrap") {
                // Takes only "on" and "off", unlike flag(), which reads yes, true, 1 and their
                // opposites.
                const QString w = value.toLower();
                if (w != "on" && w != "off")
                    fail(QStringLiteral("wrap is \"on\" or \"off\", not \"%1\"").arg(value));
                it.wrap = w == "on";
            } else {
                fail(QStringLiteral("unknown option \"%1\"").arg(key));
            }
        }
        // The name is compared without regard to case but kept as typed: "pagenumber" passes and
        // stays "pagenumber" in the item's value.
        if (kind == ReportItem::Kind::Special) {
            static const QStringList specials{"PageNumber", "TotalPages", "PageNofM", "PrintDate",
                                              "PrintTime", "Title", "RecordNumber", "GroupNumber"};
            if (!specials.contains(it.value, Qt::CaseInsensitive))
                fail(QStringLiteral("unknown special field \"%1\"").arg(it.value));
        }
        return it;
    }
};

// The reverse of the quoted scan in Parser::item(): 5" pipe is written as "5"" pipe" and read back
// unchanged.
QString quoted(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// Puts family, size and styles in the order Parser::font() expects. QString::number writes a
// decimal point whatever the locale, so 10.5 cannot bring in a comma that would split the size in
// two.
QString fontText(const FontSpec& f) {
    QString text = f.family + QStringLiteral(", ") + QString::number(f.points);
    if (f.bold) text += QStringLiteral(", bold");
    if (f.italic) text += QStringLiteral(", italic");
    if (f.underline) text += QStringLiteral(", underline");
    return text;
}

// These words must stay those parseTemplate() accepts after a parameter's name. The fallback is
// the type the parser also takes when none is given.
const char* typeWord(ParameterType type) {
    switch (type) {
    case ParameterType::Number: return "number";
    case ParameterType::Text: return "text";
    case ParameterType::Date: return "date";
    case ParameterType::Boolean: return "boolean";
    }
    return "number";
}

// One line of the flattened text with its origin. The origin has to travel along because the parts
// are already merged when parseTemplate() finds an error.
struct SourceLine {
    QString text;
    QString part;
    int lineNo = 0;
};

// Needs a name before the equals sign and compares the whole of it, so a commented-out "# Include
// = X" is not expanded: its key reads "# Include".
bool isInclude(const QString& line) {
    const int eq = line.indexOf(QLatin1Char('='));
    return eq > 0 && line.left(eq).trimmed().compare(QLatin1String("include"), Qt::CaseInsensitive) == 0;
}

// The lines of a text with every Include replaced by its part's lines.
void expand(const QString& text, const QString& part, int depth, QList<SourceLine>& out) {
    // Bounds the recursion, which a part that includes itself would otherwise never end. The
    // template is depth 0, so parts can nest eight levels deep; an include met at depth 8 fails.
    constexpr int MaxDepth = 8;
    Parser p;
    p.part = part;
    // Empty pieces are kept by the split, and comment lines are passed on as they are, so the
    // count stays true to the text. parseTemplate() drops both later.
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        ++p.lineNo;
        const QString line = raw.trimmed();
        if (!isInclude(line)) {
            out.append({raw, part, p.lineNo});
            continue;
        }
        const QStringList pieces = line.mid(line.indexOf(QLatin1Char('=')) + 1).split(QLatin1Char(';'));
        const QString name = pieces[0].trimmed();
        if (name.isEmpty())
            p.fail(QStringLiteral("an include names no part"));
        if (depth >= MaxDepth)
            p.fail(QStringLiteral("the part %1 includes itself").arg(name));
        // Each include works on its own copy of the part's text, so one part can be included
        // several times with different values.
        QString body = partText(name);
        for (int i = 1; i < pieces.size(); ++i) {
            if (pieces[i].trimmed().isEmpty())
                continue;
            const int eq = pieces[i].indexOf(QLatin1Char('='));
            if (eq < 0)
                p.fail(QStringLiteral("the value \"%1\" of the part %2 has no name").arg(pieces[i].trimmed(), name));
            // Placeholder names are matched with case: a value for "address" does not fill
            // ${Address}. Filling happens before the part's own includes are expanded, so a part
            // can hand a value on with "Include = Other; Title = ${Title}". A value the part does
            // not use changes nothing.
            body.replace(QStringLiteral("${%1}").arg(pieces[i].left(eq).trimmed()), pieces[i].mid(eq + 1).trimmed());
        }
        // Searches the whole filled text, comment lines included, for a placeholder still
        // standing. An empty value, as in "Address =", counts as given. The error names the line
        // of the Include, where the value has to be added.
        static const QRegularExpression placeholder(QStringLiteral("\\$\\{(\\w+)\\}"));
        if (const QRegularExpressionMatch left = placeholder.match(body); left.hasMatch())
            p.fail(QStringLiteral("the part %1 needs a value for %2").arg(name, left.captured(1)));
        expand(body, name, depth + 1, out);
    }
}

}  // namespace

// Both kind and group must match. parseTemplate() stores group 0 for every section that is not a
// group header or footer, so those are looked up with 0. Gives nullptr when the definition has no
// such section.
const SectionDefinition* ReportDefinition::find(SectionKind kind, int group) const {
    for (const SectionDefinition& s : sections)
        if (s.kind == kind && s.group == group)
            return &s;
    return nullptr;
}

SectionDefinition* ReportDefinition::find(SectionKind kind, int group) {
    // std::as_const picks the const overload; without it this function would call itself without
    // end.
    return const_cast<SectionDefinition*>(std::as_const(*this).find(kind, group));
}

// Adds the level only for group sections: level 1 gives "GroupHeader1", without the space of the
// block line "[GroupHeader 1]".
QString ReportDefinition::defaultName(SectionKind kind, int group) {
    QString name = sectionWord(kind);
    if (kind == SectionKind::GroupHeader || kind == SectionKind::GroupFooter)
        name += QString::number(group);
    return name;
}

ReportDefinition parseTemplate(const QString& text) {
    ReportDefinition def;
    Parser p;
    enum class Block { None, Report, Group, Section } block = Block::None;
    // Points into def.sections, whose elements may move when one is appended. It is therefore
    // cleared at every block line and set again after the append, and is used only while the block
    // is Section.
    SectionDefinition* section = nullptr;
    bool fontGiven = false;

    QList<SourceLine> lines;
    expand(text, QString(), 0, lines);
    for (const SourceLine& source : lines) {
        p.lineNo = source.lineNo;
        p.part = source.part;
        const QString line = source.text.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')))
                p.fail(QStringLiteral("a block name needs its closing bracket"));
            // simplified() makes any run of spaces one, so "[ GroupHeader   2 ]" still splits into
            // the word and its level.
            const QStringList words = line.mid(1, line.size() - 2).simplified().split(QLatin1Char(' '));
            const QString word = words.value(0).toLower();
            section = nullptr;
            if (word == "report") {
                block = Block::Report;
            } else if (word == "group") {
                block = Block::Group;
                def.groups.append(GroupDefinition{});
            } else if (sectionKinds().contains(word)) {
                const SectionKind kind = sectionKinds().value(word);
                int group = 0;
                if (kind == SectionKind::GroupHeader || kind == SectionKind::GroupFooter) {
                    // A group section without a level belongs to level 1, so "[GroupHeader]" after
                    // "[GroupHeader 1]" is refused as a second one.
                    group = words.size() > 1 ? p.number(words[1]) : 1;
                    if (group < 1)
                        p.fail(QStringLiteral("group levels start at 1"));
                }
                if (def.find(kind, group))
                    p.fail(QStringLiteral("the section [%1] is given twice").arg(words.join(' ')));
                block = Block::Section;
                def.sections.append({kind, group, ReportDefinition::defaultName(kind, group), 0, false, {}});
                section = &def.sections.last();
            } else {
                p.fail(QStringLiteral("unknown block [%1]").arg(words.join(' ')));
            }
            continue;
        }
        // Only the first equals sign divides the line, so a title or a literal text may contain
        // more of them.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            p.fail(QStringLiteral("expected \"key = value\""));
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        switch (block) {
        // Has no break because fail() does not return; a line here never reaches the [Report]
        // case.
        case Block::None:
            p.fail(QStringLiteral("a line before the first block"));
        case Block::Report:
            if (key == "title") {
                def.title = value;
            } else if (key == "source") {
                // Names are added to those already there, so a second Source line extends the list
                // and its order decides which table comes first.
                for (const QString& t : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                    def.tables.append(t.trimmed());
            } else if (key == "parameter") {
                const QStringList parts = value.split(QLatin1Char(','));
                ParameterDefinition param{parts[0].trimmed(), ParameterType::Number};
                if (!param.name.startsWith(QStringLiteral("{?")) || !param.name.endsWith(QLatin1Char('}')))
                    p.fail(QStringLiteral("a parameter is named as {?@Name}"));
                // A parameter line without a type is a number. The comma ends the name, so the
                // name itself cannot contain one.
                const QString type = parts.value(1).trimmed().toLower();
                if (type.isEmpty() || type == "number") param.type = ParameterType::Number;
                else if (type == "text") param.type = ParameterType::Text;
                else if (type == "date") param.type = ParameterType::Date;
                else if (type == "boolean") param.type = ParameterType::Boolean;
                else p.fail(QStringLiteral("unknown parameter type \"%1\"").arg(type));
                def.parameters.append(param);
            } else if (key == "paper") {
                const QString v = value.toLower();
                if (v == "a4") def.paper = QPageSize::A4;
                else if (v == "a5") def.paper = QPageSize::A5;
                else if (v == "letter") def.paper = QPageSize::Letter;
                else if (v == "legal") def.paper = QPageSize::Legal;
                else p.fail(QStringLiteral("unknown paper \"%1\"").arg(value));
            } else if (key == "orientation") {
                const QString v = value.toLower();
                if (v == "portrait") def.orientation = QPageLayout::Portrait;
                else if (v == "landscape") def.orientation = QPageLayout::Landscape;
                else p.fail(QStringLiteral("unknown orientation \"%1\"").arg(value));
            } else if (key == "margins") {
                const QStringList m = value.split(QLatin1Char(','));
                if (m.size() != 4)
                    p.fail(QStringLiteral("margins are left, top, right, bottom"));
                // The pieces are passed in the order QMarginsF takes them: left, top, right,
                // bottom.
                def.margins = QMarginsF(p.number(m[0]), p.number(m[1]), p.number(m[2]), p.number(m[3]));
            } else if (key == "font") {
                def.font = p.font(value);
                fontGiven = true;
            } else {
                p.fail(QStringLiteral("unknown key \"%1\" in [Report]").arg(key));
            }
            break;
        case Block::Group:
            // last() has an element here because this block is entered only by a [Group] line,
            // which appends one.
            if (key == "field") def.groups.last().field = value;
            else if (key == "newpage") def.groups.last().newPageAfter = p.flag(value);
            else p.fail(QStringLiteral("unknown key \"%1\" in [Group]").arg(key));
            break;
        case Block::Section:
            if (key == "name") {
                section->name = value;
            } else if (key == "height") {
                section->height = p.number(value);
                if (section->height < 0)
                    p.fail(QStringLiteral("a height cannot be negative"));
            } else if (key == "suppress") {
                section->suppressed = p.flag(value);
            } else if (itemKinds().contains(key)) {
                // Items keep the order of their lines, which writeTemplate() follows when it
                // writes them out.
                section->items.append(p.item(itemKinds().value(key), value));
            } else {
                p.fail(QStringLiteral("unknown key \"%1\" in a section").arg(key));
            }
            break;
        }
    }
    (void)fontGiven;
    // These checks wait for the end of the text because a [Group] may give its field on any of its
    // lines and may itself stand after the sections that refer to it.
    for (int i = 0; i < def.groups.size(); ++i)
        if (def.groups[i].field.isEmpty())
            throw ReportError(QStringLiteral("Report template: group %1 names no field").arg(i + 1));
    // With one [Group], "[GroupHeader 2]" has 2 > 1 and fails. Sections outside groups carry 0 and
    // pass even when there are no groups.
    for (const SectionDefinition& s : def.sections)
        if (s.group > def.groups.size())
            throw ReportError(QStringLiteral("Report template: section %1 belongs to no group").arg(s.name));
    return def;
}

// Throws ReportError both when the file cannot be opened and when its text does not parse; only
// the first message carries the path.
ReportDefinition loadTemplateFile(const QString& path) {
    QFile file(path);
    // Text mode turns Windows line ends into "\n", the character expand() splits on.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw ReportError(QStringLiteral("The report template %1 cannot be read: %2").arg(path, file.errorString()));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    return parseTemplate(in.readAll());
}

// Writes from the definition alone, which holds no trace of includes or comments: the lines of a
// part come out in place and comments are gone. Names and titles are written unescaped; only
// literal texts are quoted.
QString writeTemplate(const ReportDefinition& def) {
    QString out;
    QTextStream s(&out);
    s << "[Report]\n";
    if (!def.title.isEmpty())
        s << "Title = " << def.title << "\n";
    if (!def.tables.isEmpty())
        s << "Source = " << def.tables.join(QStringLiteral(", ")) << "\n";
    for (const ParameterDefinition& p : def.parameters)
        s << "Parameter = " << p.name << ", " << typeWord(p.type) << "\n";
    // Any paper other than A5, Letter and Legal is written as A4.
    s << "Paper = " << (def.paper == QPageSize::A5 ? "A5" : def.paper == QPageSize::Letter ? "Letter"
                        : def.paper == QPageSize::Legal ? "Legal" : "A4") << "\n";
    s << "Orientation = " << (def.orientation == QPageLayout::Landscape ? "landscape" : "portrait") << "\n";
    // The conversion drops a fraction, 720.9 becoming 720, because the parser accepts only whole
    // numbers for margins.
    s << "Margins = " << int(def.margins.left()) << ", " << int(def.margins.top()) << ", "
      << int(def.margins.right()) << ", " << int(def.margins.bottom()) << "\n";
    s << "Font = " << fontText(def.font) << "\n";
    // Groups are written in list order, which is what gives each its level when read again.
    for (const GroupDefinition& g : def.groups) {
        s << "\n[Group]\nField = " << g.field << "\n";
        if (g.newPageAfter)
            s << "NewPage = yes\n";
    }
    for (const SectionDefinition& sec : def.sections) {
        s << "\n[" << sectionWord(sec.kind);
        if (sec.kind == SectionKind::GroupHeader || sec.kind == SectionKind::GroupFooter)
            s << ' ' << sec.group;
        s << "]\n";
        // A name equal to the default is left out, since the parser sets that one by itself.
        if (sec.name != ReportDefinition::defaultName(sec.kind, sec.group))
            s << "Name = " << sec.name << "\n";
        s << "Height = " << sec.height << "\n";
        if (sec.suppressed)
            s << "Suppress = yes\n";
        for (const ReportItem& it : sec.items) {
            s << kindWord(it.kind) << " = " << it.x << ", " << it.y << ", " << it.width << ", " << it.height;
            // A Text is quoted even when empty, so that its spaces and semicolons survive. Other
            // kinds write their value bare, and nothing at all when a Line or Count has none.
            if (it.kind == ReportItem::Kind::Text)
                s << ", " << quoted(it.value);
            else if (!it.value.isEmpty())
                s << ", " << it.value;
            if (it.hasFont)
                s << "; font = " << fontText(it.font);
            // Left alignment, an empty format and wrap off are not written: an item line without
            // these options is to read back with the same settings.
            if (it.align == Align::Center)
                s << "; align = center";
            else if (it.align == Align::Right)
                s << "; align = right";
            if (!it.format.isEmpty())
                s << "; format = " << it.format;
            if (it.wrap)
                s << "; wrap = on";
            s << "\n";
        }
    }
    return out;
}

}  // namespace tervian::report
