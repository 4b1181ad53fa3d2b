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

// The fourth parts of the four-part names (a grandfather's name, a village or a title
// before the family name), longer and with more conjuncts than the others: 20 each.
inline const QStringList& fourthParts(NameScript script) {
    const auto split = [](const QString& names) { return names.split(QLatin1Char('|')); };
    static const QStringList latin = split(QStringLiteral(
        "Venkataramanan|Subramaniam|Krishnamoorthy|Lakshminarayanan|Chandrasekharan|Balasubramanian|"
        "Ramakrishnan|Sivasankaran|Parthasarathy|Gopalakrishnan|Vijayaraghavan|Narasimhan|Padmanabhan|"
        "Jagannathan|Raghunathan|Thirunavukkarasu|Sundareswaran|Viswanathan|Kalyanasundaram|Srinivasaraghavan"));
    static const QStringList tamil = split(QString::fromUtf8(
        "ஸ்ரீநிவாசன்|க்ஷேத்திரபாலன்|வெங்கடராமன்|சுப்ரமண்யம்|கிருஷ்ணமூர்த்தி|லக்ஷ்மிநாராயணன்|சந்திரசேகரன்|"
        "பாலசுப்ரமணியன்|ராமகிருஷ்ணன்|சிவசங்கரன்|பார்த்தசாரதி|கோபாலகிருஷ்ணன்|விஜயராகவன்|நரசிம்மன்|"
        "பத்மநாபன்|ஜகந்நாதன்|ரகுநாதன்|திருநாவுக்கரசு|சுந்தரேஸ்வரன்|விஸ்வநாதன்"));
    static const QStringList devanagari = split(QString::fromUtf8(
        "श्रीनिवास|क्षेत्रपाल|त्र्यम्बकेश्वर|लक्ष्मीनारायण|द्वारकाप्रसाद|ज्ञानेन्द्र|सुब्रह्मण्यम्|कृष्णमूर्ति|"
        "चन्द्रशेखर|राष्ट्रपाल|विश्वनाथ|पद्मनाभ|जगन्नाथ|रघुनन्दन|धर्मेन्द्र|सत्यव्रत|हृषीकेश|श्रद्धानन्द|"
        "उपाध्याय|स्वामिनाथन्"));
    return script == NameScript::Latin ? latin : script == NameScript::Tamil ? tamil : devanagari;
}

// The number of different four-part names of a script: 40 given names, 40 fathers'
// names, 30 family names and 20 fourth parts.
inline int distinctFourPartNames(NameScript script) { return distinctNames(script) * int(fourthParts(script).size()); }

// The four-part name of row i, in the scattered order of patientName: the given name, the
// father's, the fourth part and the family name.
inline QString fourPartName(NameScript script, int i) {
    const QStringList& given = nameLists(script).given;
    const QStringList& family = nameLists(script).family;
    const QStringList& fourth = fourthParts(script);
    const qint64 n = (qint64(i) * 7919 + 13) % distinctFourPartNames(script);
    const int g = int(n % given.size()), f = int(n / given.size() % given.size());
    const int t = int(n / (given.size() * given.size()) % fourth.size());
    const int s = int(n / (given.size() * given.size() * fourth.size()));
    return given[g] + QLatin1Char(' ') + given[f] + QLatin1Char(' ') + fourth[t] + QLatin1Char(' ') + family[s];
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
