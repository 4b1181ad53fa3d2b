#pragma once

// What the benchmarks of long list reports share: patients' names as a hospital's list
// holds them (a given name, the father's name and a family name, drawn from lists of
// common names, so that a list of 100,000 patients holds tens of thousands of different
// names in no order a cache could lean on), Qt's engine drawing the same pages into its
// PDF writer, and the machine's load beside a figure.

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/report/Layout.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace tervian::bench {

enum class NameScript { Latin, Tamil, Devanagari };

struct NameLists {
    QStringList given, family;
};

inline const NameLists& nameLists(NameScript script) {
    const auto split = [](const QString& names) { return names.split(QLatin1Char('|')); };
    static const NameLists latin{split(QStringLiteral(
            "Aarav|Abhishek|Aditi|Ajay|Akash|Amala|Anand|Anita|Arjun|Asha|Balaji|Bhavana|Chitra|Deepak|Divya|Ganesh|"
            "Geetha|Gopal|Harish|Indira|Jayanth|Kavitha|Karthik|Lakshmi|Madhavan|Meena|Mohan|Nandini|Naveen|Padma|"
            "Prakash|Priya|Rajesh|Revathi|Sandeep|Saranya|Sunil|Swathi|Venkat|Vidya")),
                             split(QStringLiteral(
            "Agarwal|Bhat|Chatterjee|Desai|Fernandes|Gupta|Iyer|Jain|Joshi|Kapoor|Khan|Kulkarni|Menon|Mishra|Mukherjee|"
            "Nair|Naidu|Pandey|Patel|Pillai|Rao|Reddy|Saxena|Shah|Sharma|Singh|Srinivasan|Tiwari|Varma|Yadav"))};
    static const NameLists tamil{split(QString::fromUtf8(
            "முருகன்|செல்வம்|லட்சுமி|கீதா|குமார்|பூங்கொடி|வைதேகி|கௌசல்யா|சுப்பிரமணியம்|தமிழ்செல்வி|ஔவை|அருண்|"
            "பாலாஜி|சித்ரா|தீபா|கணேசன்|கோபால்|ஹரிஷ்|இந்திரா|ஜெயந்தி|கவிதா|கார்த்திக்|மாதவன்|மீனா|மோகன்|நந்தினி|"
            "நவீன்|பத்மா|பிரகாஷ்|ராஜேஷ்|ரேவதி|சந்தீப்|சரண்யா|சுனில்|ஸ்வாதி|வெங்கட்|வித்யா|ஆனந்த்|அனிதா|ஆஷா")),
                             split(QString::fromUtf8(
            "ராமசாமி|கிருஷ்ணன்|சுந்தரம்|வேலு|நடராஜன்|பழனிசாமி|ஆறுமுகம்|சண்முகம்|கந்தசாமி|துரைசாமி|முத்து|"
            "பெருமாள்|சீனிவாசன்|ராஜகோபால்|வெங்கடேசன்|சங்கரன்|நாராயணன்|கோவிந்தன்|ரங்கநாதன்|சேகர்|பாண்டியன்|"
            "இளங்கோ|அண்ணாமலை|சிதம்பரம்|மாரியப்பன்|ஐயப்பன்|கணபதி|தியாகராஜன்|விஸ்வநாதன்|ஜெகநாதன்"))};
    static const NameLists devanagari{split(QString::fromUtf8(
            "प्रिया|अमित|कृष्ण|विजय|लक्ष्मी|मित्रा|ज्ञानेश्वर|सूर्य|फ़ातिमा|श्रद्धा|आरव|अभिषेक|अदिति|अजय|आकाश|अनीता|"
            "अर्जुन|आशा|भावना|चित्रा|दीपक|दिव्या|गणेश|गीता|गोपाल|हरीश|इंदिरा|जयंत|कविता|कार्तिक|माधव|मीना|मोहन|"
            "नंदिनी|नवीन|पद्मा|प्रकाश|राजेश|संदीप|स्वाति")),
                             split(QString::fromUtf8(
            "शर्मा|वर्मा|त्रिपाठी|मिश्र|द्विवेदी|चतुर्वेदी|श्रीवास्तव|क्षत्रिय|पाण्डेय|सिंह|गुप्ता|अग्रवाल|जोशी|"
            "कपूर|खन्ना|मेहता|शुक्ला|तिवारी|यादव|चौहान|राठौर|ठाकुर|दुबे|सक्सेना|भट्ट|जैन|बंसल|गोयल|मल्होत्रा|"
            "श्रीधर"))};
    return script == NameScript::Latin ? latin : script == NameScript::Tamil ? tamil : devanagari;
}

// The number of different names of a script: 40 given names, 40 fathers' names, 30
// family names.
inline int distinctNames(NameScript script) {
    const NameLists& lists = nameLists(script);
    return int(lists.given.size() * lists.given.size() * lists.family.size());
}

// The patient of row i: the rows run through the script's names in a scattered order
// (a step prime to their number), so neighbouring rows share no words and every name
// comes once before any comes again.
inline QString patientName(NameScript script, int i) {
    const QStringList& given = nameLists(script).given;
    const QStringList& family = nameLists(script).family;
    const qint64 n = (qint64(i) * 7919 + 13) % distinctNames(script);
    const int g = int(n % given.size()), f = int(n / given.size() % given.size());
    const int s = int(n / (given.size() * given.size()));
    return given[g] + QLatin1Char(' ') + given[f] + QLatin1Char(' ') + family[s];
}

// The syllables a script's names are made of: each consonant with each vowel sign (and
// none), and in the Indian scripts a conjunct of two consonants with each vowel sign too.
inline const QStringList& syllables(NameScript script) {
    const auto made = [](const QString& consonants, const QStringList& vowels, const QString& joiner) {
        QStringList out;
        for (const QChar c : consonants)
            for (const QString& v : vowels)
                out << QString(c) + v;
        if (!joiner.isEmpty())  // conjuncts: every fifth consonant before every third
            for (int i = 0; i < consonants.size(); i += 5)
                for (int j = 0; j < consonants.size(); j += 3)
                    for (int v = 0; v < vowels.size(); v += 2)
                        out << QString(consonants[i]) + joiner + consonants[j] + vowels[v];
        return out;
    };
    static const QStringList latin = made(QStringLiteral("bcdghjklmnprstvy"),
                                          {QStringLiteral("a"), QStringLiteral("e"), QStringLiteral("i"), QStringLiteral("o"),
                                           QStringLiteral("u"), QStringLiteral("aa"), QStringLiteral("ee")},
                                          QString());
    static const QStringList tamil = made(QString::fromUtf8("கஙசஞடணதநபமயரலவழளறன"),
                                          QString::fromUtf8(",ா,ி,ீ,ு,ூ,ெ,ே,ை,ொ,ோ").split(QLatin1Char(',')), QString());
    static const QStringList devanagari =
        made(QString::fromUtf8("कखगघचछजझटठडढणतथदधनपफबभमयरलवशषसह"),
             QString::fromUtf8(",ा,ि,ी,ु,ू,े,ै,ो,ौ,ं").split(QLatin1Char(',')), QString::fromUtf8("्"));
    return script == NameScript::Latin ? latin : script == NameScript::Tamil ? tamil : devanagari;
}

// The four-part name of row i, every part made of its script's syllables as a hospital's
// names are: a given name of three syllables that is the row's own (no two rows of a list
// of fewer rows than the syllables' cube share it), the father's name, a longer fourth
// part and the family name, of two to five syllables each, a Tamil part ending in a
// consonant with its pulli now and then. So no name and almost no word comes twice.
inline QString fourPartName(NameScript script, int i) {
    const QStringList& parts = syllables(script);
    const qint64 n = parts.size();
    const qint64 own = (qint64(i) * 7919 + 13) % (n * n * n);
    quint64 mix = quint64(i) * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
    const auto next = [&] {
        mix ^= mix >> 31;
        mix *= 0xBF58476D1CE4E5B9ull;
        mix ^= mix >> 29;
        return mix;
    };
    // The syllables of a number's digits (base: the syllables), a given count of them.
    const auto part = [&](int count, quint64 digits) {
        QString out;
        for (int k = 0; k < count; ++k) {
            out += parts[int(digits % quint64(n))];
            digits /= quint64(n);
        }
        if (script == NameScript::Latin)
            out[0] = out[0].toUpper();
        else if (script == NameScript::Tamil && next() % 3 == 0)
            out += QString::fromUtf8("ன்");
        return out;
    };
    const QString given = part(3, quint64(own));
    const QString father = part(2 + int(next() % 2), next());
    const QString fourth = part(3 + int(next() % 3), next());
    const QString family = part(2 + int(next() % 3), next());
    return given + QLatin1Char(' ') + father + QLatin1Char(' ') + fourth + QLatin1Char(' ') + family;
}

// A list of patients' bills over a named query that takes the number of rows: the bill's
// number and date, the patient in a column `nameWidth` twips wide, the amount and the total.
inline QString patientListTemplate(const QString& source, int nameWidth) {
    return QStringLiteral("[Report]\nTitle = Patients\nSource = %1\nParameter = {?@Rows}, number\n"
                          "[PageHeader]\nHeight = 400\nText = 0, 0, 3000, 300, \"Patients\"\n"
                          "Special = 6000, 0, 4000, 300, PageNumber; align = right\n"
                          "[Detail]\nHeight = 300\nField = 0, 0, 1500, 300, Billno\nField = 1600, 0, 1500, 300, Billdate\n"
                          "Field = 3200, 0, %2, 300, Patient\nField = %3, 0, 2000, 300, Amount; format = #,##0.00; align = right\n"
                          "[ReportFooter]\nHeight = 300\nSum = %3, 0, 2000, 300, Amount; format = #,##0.00; align = right\n")
        .arg(source)
        .arg(nameWidth)
        .arg(3200 + nameWidth + 200);
}

// A table of that list (Billno, Billdate, Patient, Amount) filled with rows 1..rows, each
// row's patient named by `name`.
template <typename Name>
void fillPatientList(db::Database& db, const QString& table, int rows, const Name& name) {
    db.exec(QStringLiteral("CREATE TABLE %1 (Billno INTEGER PRIMARY KEY, Billdate DATE, Patient VARCHAR(200), "
                           "Amount NUMERIC(18,2))").arg(table));
    const QString insert = QStringLiteral("INSERT INTO %1 (Billno, Billdate, Patient, Amount) VALUES (?, ?, ?, ?)").arg(table);
    db::Transaction tx(db);
    for (int i = 1; i <= rows; ++i)
        db.exec(insert, {i, QDate(2024, 1, 1).addDays(i % 365), name(i), QString::number(i % 900) + QStringLiteral(".50")});
    tx.commit();
    db.exec(db.engine() == db::Engine::Sqlite ? QStringLiteral("ANALYZE") : QStringLiteral("ANALYZE ") + table);
}

// The report of a template over the connection, for the first `rows` rows.
inline std::shared_ptr<report::Report> listReport(db::Database& db, const QString& layout, int rows) {
    auto r = std::make_shared<report::Report>(report::parseTemplate(layout));
    r->table(1).setConnection(&db);
    r->parameterFieldByName("@Rows").addCurrentValue(rows);
    return r;
}

// The same pages drawn by Qt's engine into its PDF writer.
inline void qtPdf(report::Report& r, const QString& path) {
    std::unique_ptr<report::ReportLayout> pages = r.layout();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw report::ReportError(QStringLiteral("cannot write ") + path);
    QPdfWriter writer(&file);
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(r.definition().paper), r.definition().orientation, QMarginsF()));
    pages->paint(writer, writer.resolution());
}

// Qt's engine on the report's pages, once (it takes a while): its time in milliseconds and
// the file's size.
struct QtPdfFigures {
    double ms = 0;
    qint64 bytes = 0;
};
inline QtPdfFigures timedQtPdf(report::Report& r, const QString& path) {
    QElapsedTimer clock;
    clock.start();
    qtPdf(r, path);
    return {clock.nsecsElapsed() / 1e6, QFileInfo(path).size()};
}

// Each run's time, "1743/1691/1796 ms".
inline QString eachRun(const std::vector<double>& times) {
    QStringList each;
    for (const double t : times)
        each << QString::number(t, 'f', 0);
    return each.join(QLatin1Char('/')) + QStringLiteral(" ms");
}

// The machine's load averages, as uptime gives them.
inline QString load() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
                                          : QStringLiteral("?");
}

}  // namespace tervian::bench
