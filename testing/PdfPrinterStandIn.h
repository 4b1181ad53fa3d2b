#pragma once
// A PDF file that stands for the system printer: while the stand-in lives, what the
// reports print lands in it, and its text can be read back.

#include "platform/report/Report.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QtEndian>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <memory>

namespace tervian::testing {

class PdfPrinterStandIn {
public:
    explicit PdfPrinterStandIn(QString path) : path_(std::move(path)) {
        report::Report::setPrinterProvider([path = path_] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            return printer;
        });
    }
    ~PdfPrinterStandIn() { report::Report::setPrinterProvider({}); }
    PdfPrinterStandIn(const PdfPrinterStandIn&) = delete;
    PdfPrinterStandIn& operator=(const PdfPrinterStandIn&) = delete;

    const QString& path() const { return path_; }
    // The printed text with its white space simplified; the file is removed, so the next
    // print starts a new one.
    QString takeText() const {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path_, QStringLiteral("-")});
        EXPECT_TRUE(text.waitForFinished(60000));
        const QString out = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        QFile::remove(path_);
        return out;
    }

private:
    QString path_;
};

}  // namespace tervian::testing

#include "platform/report/Layout.h"
#include "platform/report/PrintSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <vector>

namespace tervian::testing {

// Names and words in the Indian scripts whose letters are shaped: Tamil with the pulli,
// the u/uu, i/ii, ai and au signs; Devanagari with the short i, the reph, conjuncts and
// the nukta; and names in every other script the suite installs a font for.
inline QStringList indianNames() {
    return QString::fromUtf8(
               "முருகன்|செல்வம்|லட்சுமி|கீதா|குமார்|பூங்கொடி|வைதேகி|கௌசல்யா|சுப்பிரமணியம்|தமிழ்செல்வி|ஔவையார்|"
               "प्रिया|अमित शर्मा|कृष्ण|विजय|लक्ष्मी|मित्रा|ज्ञानेश्वर|सूर्य|ज़ैनब|फ़ातिमा|क्षितिज|श्रद्धा|"
               "శ్రీనివాస్|లక్ష్మి|ಕೃಷ್ಣಪ್ಪ|ವಿಜಯ|ഗോപാലകൃഷ്ണൻ|সুব্রত|রবীন্দ্রনাথ|પ્રકાશ|ਗੁਰਪ੍ਰੀਤ|ଜଗନ୍ନାଥ")
        .split(QLatin1Char('|'));
}

// A one-page report listing the names, each after its number, as a table of two columns.
inline QString namesTemplate(const QStringList& names, const QString& title = QStringLiteral("Names")) {
    QString layout = QStringLiteral("[Report]\nTitle = %1\n\n[NoData]\nHeight = %2\n").arg(title).arg(names.size() * 380 + 400);
    for (int i = 0; i < names.size(); ++i)
        layout += QStringLiteral("Text = 0, %1, 800, 350, \"%2\"\nText = 1000, %1, 6000, 350, \"%3\"\n")
                      .arg(i * 380)
                      .arg(i + 1)
                      .arg(names[i]);
    return layout;
}

// What a command wrote on its standard output, its errors beside.
struct ToolOutput {
    QByteArray out, errors;
    int exitCode = -1;
};
inline ToolOutput runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    ToolOutput result;
    if (!process.waitForFinished(120000))
        return result;
    result.out = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

// The lines pdftotext reads from a file, laid out as on the page, blanks collapsed.
inline QStringList pdfTextLines(const QString& path) {
    QStringList lines;
    for (const QString& line : QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}).out).split(QLatin1Char('\n')))
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    return lines;
}

// The fonts pdffonts lists that are not embedded (empty when all are), or what it said wrong.
inline QStringList fontsNotEmbedded(const QString& path, int* listed = nullptr) {
    const ToolOutput fonts = runTool(QStringLiteral("pdffonts"), {path});
    QStringList missing;
    if (fonts.exitCode != 0 || !fonts.errors.isEmpty())
        missing << QStringLiteral("pdffonts: ") + QString::fromUtf8(fonts.errors);
    const QStringList rows = QString::fromUtf8(fonts.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    for (const QString& row : rows)
        if (!row.simplified().split(QLatin1Char(' ')).contains(QStringLiteral("yes")))
            missing << row.simplified();
    if (listed)
        *listed = int(rows.size());
    return missing;
}

// The fonts pdffonts lists that are not embedded as subsets with a Unicode map (emb,
// sub and uni all "yes"), or what it said wrong.
inline QStringList fontsNotSubsetWithText(const QString& path) {
    const ToolOutput fonts = runTool(QStringLiteral("pdffonts"), {path});
    QStringList wrong;
    if (fonts.exitCode != 0 || !fonts.errors.isEmpty())
        wrong << QStringLiteral("pdffonts: ") + QString::fromUtf8(fonts.errors);
    for (const QString& row : QString::fromUtf8(fonts.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2)) {
        const QStringList columns = row.simplified().split(QLatin1Char(' '));
        if (columns.size() < 6 || columns.mid(columns.size() - 5, 3) != QStringList{"yes", "yes", "yes"})
            wrong << row.simplified();
    }
    return wrong;
}

// The streams of a PDF of the suite's writer, decoded; empty when it cannot be read.
inline QList<QByteArray> pdfStreams(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pdf = file.readAll();
    QList<QByteArray> streams;
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at + 1)) {
        if (at >= 3 && pdf.mid(at - 3, 3) == "end")
            continue;
        const qsizetype begin = at + 7;
        const qsizetype end = pdf.indexOf("\nendstream", begin);
        if (end < 0)
            break;
        const QByteArray dictionary = pdf.mid(pdf.lastIndexOf("<<", at), at - pdf.lastIndexOf("<<", at));
        QByteArray data = pdf.mid(begin, end - begin);
        if (dictionary.contains("/FlateDecode")) {
            QByteArray sized(4, '\0');
            qToBigEndian(quint32(data.size() * 8 + 64), sized.data());
            data = qUncompress(sized + data);
        }
        at = end;
        streams << data;
    }
    return streams;
}

// The .notdef glyphs (glyph 0: the box a font draws for a character it lacks) the pages
// of a PDF of the suite's writer show: its text is written as two-byte glyph numbers in
// hexadecimal strings, so every string of each page's content is read, glyph by glyph.
// Each finding names the page's stream and the string.
inline QStringList notdefGlyphs(const QString& path) {
    if (!QFile::exists(path))
        return {QStringLiteral("cannot read ") + path};
    QStringList found;
    int streams = 0;
    for (const QByteArray& data : pdfStreams(path)) {
        // A page's content, not a font program or a text map.
        if (!data.contains(" Tf") || data.contains("begincmap"))
            continue;
        ++streams;
        static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]*)>"));
        const QString content = QString::fromLatin1(data);
        for (auto match = hex.globalMatch(content); match.hasNext();) {
            const QString glyphs = match.next().captured(1);
            for (int g = 0; g + 4 <= glyphs.size(); g += 4)
                if (glyphs.mid(g, 4) == QLatin1String("0000")) {
                    found << QStringLiteral("page stream %1: <%2>").arg(streams).arg(glyphs);
                    break;
                }
        }
    }
    if (streams == 0)
        found << QStringLiteral("no page content read");
    return found;
}

// The entries of a PDF's text maps that give a glyph no text ("<0123> <>"): a reader that
// reads the maps alone reads nothing or a replacement character there. Each finding names
// the map and the glyph.
inline QStringList emptyTextMapEntries(const QString& path) {
    QStringList found;
    int maps = 0;
    static const QRegularExpression empty(QStringLiteral("<([0-9A-Fa-f]{4})> <>"));
    for (const QByteArray& data : pdfStreams(path)) {
        if (!data.contains("begincmap"))
            continue;
        ++maps;
        for (auto match = empty.globalMatch(QString::fromLatin1(data)); match.hasNext();)
            found << QStringLiteral("map %1: glyph %2").arg(maps).arg(match.next().captured(1));
    }
    if (maps == 0)
        found << QStringLiteral("no text map read");
    return found;
}

// The first page of a PDF as poppler draws it, in grey at a resolution.
inline QImage pdfPageImage(const QString& path, int dpi) {
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), path, stem});
    return QImage(stem + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

// Qt's own drawing of a report's first page: laid out at the printer's resolution the PDF
// is written at, drawn at a lower one.
inline QImage qtPageImage(const report::Report& r, int dpi) {
    std::unique_ptr<report::ReportLayout> pages = r.layout();
    const QSizeF twips = pages->pageSize();
    QImage image(qRound(twips.width() * dpi / 1440.0), qRound(twips.height() * dpi / 1440.0), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(dpi / 600.0, dpi / 600.0);
        pages->drawPage(0, painter, 600, 600);
    }
    return image.convertToFormat(QImage::Format_Grayscale8);
}

// The ink of one drawing that lies farther than `reach` pixels from any ink of the other,
// both ways: a glyph missing, added or moved shows, a shade of difference at an edge or a
// pixel's rounding does not.
inline int strayInk(const QImage& a, const QImage& b, int reach = 2) {
    // The two may differ by a pixel's rounding at the page's edge.
    if (std::abs(a.width() - b.width()) > 1 || std::abs(a.height() - b.height()) > 1)
        return a.width() * a.height();
    const int w = qMin(a.width(), b.width()), h = qMin(a.height(), b.height());
    const auto inkOf = [&](const QImage& image) {
        std::vector<quint8> ink(size_t(w) * h);
        for (int y = 0; y < h; ++y) {
            const uchar* row = image.constScanLine(y);
            for (int x = 0; x < w; ++x)
                ink[size_t(y) * w + x] = row[x] < 128;
        }
        return ink;
    };
    const auto grown = [&](const std::vector<quint8>& ink) {
        std::vector<quint8> out(ink.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (ink[size_t(y) * w + x])
                    for (int dy = -reach; dy <= reach; ++dy)
                        for (int dx = -reach; dx <= reach; ++dx) {
                            const int yy = y + dy, xx = x + dx;
                            if (yy >= 0 && yy < h && xx >= 0 && xx < w)
                                out[size_t(yy) * w + xx] = 1;
                        }
        return out;
    };
    const std::vector<quint8> inkA = inkOf(a), inkB = inkOf(b);
    const std::vector<quint8> nearA = grown(inkA), nearB = grown(inkB);
    int stray = 0;
    for (size_t i = 0; i < inkA.size(); ++i)
        stray += (inkA[i] && !nearB[i]) + (inkB[i] && !nearA[i]);
    return stray;
}

// Stray pixels two drawings of one page may differ by at 150 dots an inch: a Tamil vowel
// sign missing from one name is about twice as many.
constexpr int StrayInkTolerance = 12;

// The checks a PDF of the names passes: pdftotext gives every name back exactly, after its
// number, pdffonts lists every font embedded, and the page as poppler draws it matches
// Qt's drawing of the report's page.
inline void expectNamesReadBack(const QString& pdf, const QStringList& names, const report::Report& drawn) {
    const QStringList lines = pdfTextLines(pdf);
    for (int i = 0; i < names.size(); ++i)
        EXPECT_TRUE(lines.contains(QStringLiteral("%1 %2").arg(i + 1).arg(names[i])))
            << names[i].toStdString() << " not read back; the text:\n" << lines.join('\n').toStdString();
    int fonts = 0;
    EXPECT_EQ(fontsNotEmbedded(pdf, &fonts), QStringList());
    EXPECT_GE(fonts, 10) << "a font of each script";
    const QImage page = pdfPageImage(pdf, 150);
    ASSERT_FALSE(page.isNull());
    if (qEnvironmentVariableIsSet("TERVIAN_KEEP_PAGES")) {
        page.save(qEnvironmentVariable("TERVIAN_KEEP_PAGES") + QStringLiteral("-pdf.png"));
        qtPageImage(drawn, 150).save(qEnvironmentVariable("TERVIAN_KEEP_PAGES") + QStringLiteral("-qt.png"));
    }
    EXPECT_LT(strayInk(page, qtPageImage(drawn, 150)), StrayInkTolerance) << "a glyph missing or moved";
}

// A system printer whose print service refuses every job with a reason, keeping what it
// was handed: the reports print to it as to a queue, not to a file.
class RefusingPrinterStandIn {
public:
    explicit RefusingPrinterStandIn(QString reason, QString queue = QStringLiteral("slips"))
        : reason_(std::move(reason)), queue_(std::move(queue)) {
        report::Report::setPrinterProvider([] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFileName(QString());
            return printer;
        });
        report::setPrintService([this](const report::PrintRequest& request) {
            requests_.push_back(request);
            return report::PrintAnswer{false, 0, queue_, reason_};
        });
    }
    ~RefusingPrinterStandIn() {
        report::setPrintService({});
        report::Report::setPrinterProvider({});
    }
    RefusingPrinterStandIn(const RefusingPrinterStandIn&) = delete;
    RefusingPrinterStandIn& operator=(const RefusingPrinterStandIn&) = delete;

    const std::vector<report::PrintRequest>& requests() const { return requests_; }

private:
    QString reason_, queue_;
    std::vector<report::PrintRequest> requests_;
};

// A print server of the test's own (the system's scheduler run on a socket in a temporary
// folder) with queues that print into nothing; the suite's print calls go to it while it
// lives. Where the machine has no scheduler, started() is false and why() says so.
class PrivateCupsServer {
public:
    PrivateCupsServer() {
        const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
        if (!QFileInfo::exists(cupsd) || QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")}).isEmpty()) {
            why_ = QStringLiteral("no print scheduler (cupsd, lpadmin) on this machine");
            return;
        }
        // A socket path must stay short.
        socket_ = dir_.filePath(QStringLiteral("s"));
        for (const char* sub : {"spool", "cache", "state", "log"})
            QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
        write(QStringLiteral("cupsd.conf"),
              QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nDefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n")
                  .arg(socket_));
        write(QStringLiteral("cups-files.conf"),
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                             "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                             "FileDevice Yes\nSandboxing Relaxed\n%2")
                  .arg(dir_.path(), installFailingBackend()));
        server_.setProgram(cupsd);
        server_.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), dir_.filePath(QStringLiteral("cupsd.conf")),
                              QStringLiteral("-s"), dir_.filePath(QStringLiteral("cups-files.conf"))});
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start();
        for (int i = 0; i < 100 && !QFileInfo::exists(socket_) && server_.state() != QProcess::NotRunning; ++i)
            QThread::msleep(50);
        if (!QFileInfo::exists(socket_)) {
            why_ = QStringLiteral("the print scheduler did not start: %1").arg(QString::fromLocal8Bit(server_.readAll()));
            return;
        }
        report::setPrintServer(socket_);
        started_ = true;
    }
    ~PrivateCupsServer() {
        if (started_)
            report::setPrintServer(QString());
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(5000)) {
                server_.kill();
                server_.waitForFinished(2000);
            }
        }
    }
    PrivateCupsServer(const PrivateCupsServer&) = delete;
    PrivateCupsServer& operator=(const PrivateCupsServer&) = delete;

    bool started() const { return started_; }
    const QString& why() const { return why_; }
    const QString& socket() const { return socket_; }

    // Adds a queue that prints into nothing (or to the device given, with the options
    // given); a PPD's text restricts what it takes.
    bool addQueue(const QString& name, const QString& ppd = {}, const QString& device = QStringLiteral("file:///dev/null"),
                  const QStringList& options = {}) {
        QStringList arguments{QStringLiteral("-h"), socket_, QStringLiteral("-p"), name, QStringLiteral("-E"),
                              QStringLiteral("-v"), device};
        for (const QString& option : options)
            arguments << QStringLiteral("-o") << option;
        if (!ppd.isEmpty()) {
            write(name + QStringLiteral(".ppd"), ppd);
            arguments << QStringLiteral("-P") << dir_.filePath(name + QStringLiteral(".ppd"));
        }
        return run(QStringLiteral("lpadmin"), arguments);
    }
    // The device of a queue whose printer fails every job in its own words: "stop" stops
    // the printer (the job waits), "cancel" cancels the job, "abort" fails it (a queue with
    // printer-error-policy=abort-job aborts it). Empty where the server has no such device.
    QString failingDevice(const QString& how) const {
        return failingBackend_ ? QStringLiteral("failing:/") + how : QString();
    }
    // A scheduler's command for a queue (cupsreject, cupsdisable), with the reason the
    // queue then gives, if any.
    bool command(const QString& program, const QString& queue, const QString& reason = {}) {
        QStringList arguments{QStringLiteral("-h"), socket_};
        if (!reason.isEmpty())
            arguments << QStringLiteral("-r") << reason;
        return run(program, arguments << queue);
    }

private:
    // The server's programs are the system's, with one backend more: "failing", which
    // fails as its device says. Returns the setting for the server's files ("" when the
    // system's programs are not where they are looked for).
    QString installFailingBackend() {
        const QDir system(QStringLiteral("/usr/lib/cups"));
        if (!system.exists(QStringLiteral("backend")))
            return {};
        QDir bin(dir_.filePath(QStringLiteral("bin")));
        bin.mkpath(QStringLiteral("backend"));
        for (const QString& part : system.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (part != QLatin1String("backend"))
                QFile::link(system.filePath(part), bin.filePath(part));
        const QDir backends(system.filePath(QStringLiteral("backend")));
        for (const QString& backend : backends.entryList(QDir::Files))
            QFile::link(backends.filePath(backend), bin.filePath(QStringLiteral("backend/") + backend));
        QFile script(bin.filePath(QStringLiteral("backend/failing")));
        if (!script.open(QIODevice::WriteOnly))
            return {};
        // Without arguments a backend lists its devices: none.
        script.write("#!/bin/sh\n[ $# -eq 0 ] && exit 0\ncat > /dev/null\ncase \"$DEVICE_URI\" in\n"
                     "  failing:/stop) echo 'ERROR: The paper ran out in the test printer' >&2; exit 4;;\n"
                     "  failing:/cancel) echo 'ERROR: The test printer cancelled the job' >&2; exit 5;;\n"
                     "  *) echo 'ERROR: The test printer failed' >&2; exit 1;;\nesac\n");
        script.close();
        // Only its owner's: the server runs a backend that is nobody else's as itself.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        failingBackend_ = true;
        return QStringLiteral("ServerBin %1\n").arg(bin.path());
    }
    void write(const QString& name, const QString& text) {
        QFile file(dir_.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }
    static bool run(const QString& program, const QStringList& arguments) {
        const ToolOutput out = runTool(program, arguments);
        return out.exitCode == 0;
    }

    QTemporaryDir dir_{QStringLiteral("/tmp/tcups-XXXXXX")};
    QString socket_, why_;
    QProcess server_;
    bool started_ = false;
    bool failingBackend_ = false;
};

// A PPD for a printer that takes plain text only.
inline QString textOnlyPpd() {
    return QStringLiteral(
        "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
        "*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEXTONLY.PPD\"\n*Manufacturer: \"Tervian\"\n"
        "*Product: \"(Text Printer)\"\n*ModelName: \"Text Printer\"\n*ShortNickName: \"Text Printer\"\n"
        "*NickName: \"Text Printer\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n"
        "*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n*cupsVersion: 2.4\n"
        "*cupsFilter2: \"text/plain text/plain 0 -\"\n*OpenUI *PageSize: PickOne\n"
        "*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: A4\n*PageSize A4/A4: \"\"\n*CloseUI: *PageSize\n"
        "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"0 0 595 842\"\n*DefaultPaperDimension: A4\n"
        "*PaperDimension A4/A4: \"595 842\"\n");
}

}  // namespace tervian::testing
