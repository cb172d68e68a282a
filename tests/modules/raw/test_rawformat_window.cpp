// The supported RAW cameras window: the list of the RAW library, grouped by maker, the filter
// and the browser file.
#include <gtest/gtest.h>

#include <libraw/libraw.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>

#include "app/app_identity.h"
#include "gui_inputs.h"
#include "gui/gui_window_services.h"
#include "modules/raw/hdr_rawformat_window.h"

namespace {

// Receives the URLs that the window hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Qt looks the handler up by scheme and calls the slot by its name "open" through the
    // meta-object, so the slot must keep that name and its single QUrl parameter.
    UrlCatcher() { QDesktopServices::setUrlHandler("file", this, "open"); }
    // Ends the redirection with the object's scope, so file URLs opened after a test no longer
    // arrive here.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

struct Block {
    QString maker;
    int count;
};

// Reads the maker headings back out of the page: "<u>Canon (12)</u>" becomes {"Canon", 12}. The
// class [^<]* keeps a match inside one tag pair, and blocks come out in page order, which the
// order check depends on.
std::vector<Block> Blocks(const QString& html) {
    std::vector<Block> out;
    static const QRegularExpression re("<u>([^<]*) \\((\\d+)\\)</u>");
    auto it = re.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        out.push_back({m.captured(1), m.captured(2).toInt()});
    }
    return out;
}

QStringList LibraryList() {
    QStringList list;
    // LibRaw ends its list with a null pointer. The test on p itself covers a missing list, which
    // gives an empty result.
    for (const char** p = libraw_cameraList(); p && *p; ++p) list << QString::fromUtf8(*p);
    return list;
}

}  // namespace

TEST(RawformatWindow, BrowserSizeFollowsTheScreen) {
    // 70 % of 1920 is 1344, and half of that is 672. On the wide second screen the same rule would
    // give 2688 x 1344, taller than its 1080 rows, so the height limits the size there and the
    // shape stays about 2:1.
    EXPECT_EQ(HDRRawformatWindow::browserSize(1920, 1080), QSize(1344, 672));
    EXPECT_EQ(HDRRawformatWindow::browserSize(3840, 1080), QSize(2111, 1055));
}

TEST(RawformatWindow, OneBlockPerMakerInListOrderUnderTheCount) {
    GUI::CDefaultWindowServices services;
    HDRRawformatWindow w(services);
    const QStringList list = LibraryList();
    // A list that came back empty would let the comparisons below pass without testing anything.
    ASSERT_GT(list.size(), 500);
    EXPECT_EQ(w.m_CameraTable, list);
    // Two fixed entries stand before the makers, so maker i is at combo box index i + 2. The
    // filter tests rely on this offset.
    EXPECT_EQ(w.m_pProducerComboBox->count(), 2 + w.m_Producers.size());
    EXPECT_EQ(w.m_pProducerComboBox->itemText(0), "alle Hersteller");
    w.updateText();
    EXPECT_TRUE(w.m_sText.startsWith("<center><p><font size=6><b>Rawformat Title (" + QString::number(list.size()) +
                                     ")</b></font></p></center>"));
    EXPECT_TRUE(w.m_sText.contains(AppIdentity::VersionTextLong()));
    EXPECT_FALSE(w.m_sText.contains("KEY_MODEL_"));
    const std::vector<Block> blocks = Blocks(w.m_sText);
    // Must stop the test on a mismatch, because the loop indexes the blocks by maker position.
    ASSERT_EQ(int(blocks.size()), w.m_Producers.size());
    for (int i = 0; i < w.m_Producers.size(); ++i) {
        const QString maker = w.m_Producers[i];
        EXPECT_EQ(blocks[i].maker, maker);
        int expected = 0;
        // Counts by the first word of the maker's name, as a case-sensitive prefix: for "Canon",
        // an entry "Canon EOS 5D" adds one.
        for (const QString& entry : list) expected += entry.startsWith(maker.section(' ', 0, 0)) ? 1 : 0;
        EXPECT_EQ(blocks[i].count, expected) << maker.toStdString();
    }
    // Makers are the first words, each once regardless of case.
    QStringList lower;
    // If two makers differed only in case, removeDuplicates would shorten the lower-case copy and
    // the sizes would differ.
    for (const QString& m : w.m_Producers) lower << m.toLower();
    lower.removeDuplicates();
    EXPECT_EQ(lower.size(), w.m_Producers.size());
    EXPECT_TRUE(w.m_Producers.contains("Canon"));
    EXPECT_TRUE(w.m_sText.contains("<p>EOS 5D</p>"));  // the maker word is removed
}

TEST(RawformatWindow, FilterShowsOneMakerAndBack) {
    GUI::CDefaultWindowServices services;
    HDRRawformatWindow w(services);
    const int canon = w.m_Producers.indexOf("Canon");
    ASSERT_GE(canon, 0);
    // The index change alone has to rebuild the text; updateText is not called here.
    w.m_pProducerComboBox->setCurrentIndex(canon + 2);
    EXPECT_TRUE(w.m_sText.contains("<br><center><p><font size=6><i>Suchfilter: Canon</i></font></p></center>"));
    const std::vector<Block> blocks = Blocks(w.m_sText);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].maker, "Canon");
    // Qt writes its own HTML for the document, so the shown page can only be searched for a part,
    // not compared with m_sText.
    EXPECT_EQ(w.m_pTextBrowser->toHtml().contains("EOS"), true);
    w.m_pProducerComboBox->setCurrentIndex(0);
    EXPECT_FALSE(w.m_sText.contains("Suchfilter"));
    EXPECT_EQ(int(Blocks(w.m_sText).size()), w.m_Producers.size());
}

// The file goes to the program's settings folder, or without one to the desktop's per-user folder.
TEST(RawformatWindow, BrowserFileHoldsTheShownTextAndIsOpened) {
    QTemporaryDir programFolder;
    // The second folder carries its trailing slash because the file name is appended directly to
    // it.
    for (const QString& folder : {QString(), programFolder.path() + "/"}) {
        SCOPED_TRACE(folder.toStdString());
        const QString expectedFolder = folder.isEmpty() ? GetUserSettingsFolder() : folder;
        QDir().mkpath(expectedFolder);
        const QString path = expectedFolder + "rawformat.html";
        // Removes a file left by an earlier run, so that opening it below proves the click has
        // written it.
        QFile::remove(path);
        GUI::CDefaultWindowServices services(folder);
        HDRRawformatWindow w(services);
        // Index 2 is the first maker, so the file has to hold the filtered text and not the whole
        // list.
        w.m_pProducerComboBox->setCurrentIndex(2);
        // Has to exist before the click, or the page would be opened on the real desktop.
        UrlCatcher catcher;
        w.m_pBrowserButton->click();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()), "<font face=Arial,Verdana>" + w.m_sText + "\n");
        ASSERT_EQ(catcher.urls.size(), 1);
        EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(path));
        // The temporary file must not remain beside the finished one.
        EXPECT_FALSE(QFile::exists(path + ".tmp"));
    }
}

TEST(RawformatWindow, UnwritableFileIsReportedAndNotOpened) {
    QDir().mkpath(GetUserSettingsFolder());
    const QString path = GetUserSettingsFolder() + "rawformat.html";
    QFile::remove(path);
    // Opening a folder for writing fails whatever the user's rights are, which makes the failure
    // repeatable.
    QDir().mkpath(path + ".tmp");  // a folder where the temporary file should go
    GUI::CDefaultWindowServices services;
    HDRRawformatWindow w(services);
    UrlCatcher catcher;
    testing::internal::CaptureStdout();
    w.m_pBrowserButton->click();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(catcher.urls.isEmpty());
    EXPECT_NE(log.find("rawformat: could not write"), std::string::npos);
    // The target was removed above, so its presence would mean that something was written in spite
    // of the failure.
    EXPECT_FALSE(QFile::exists(path));
    // Later tests write to the same per-user folder and need this name free again.
    QDir().rmdir(path + ".tmp");
}

#include "test_rawformat_window.moc"
