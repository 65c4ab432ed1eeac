// The files beside the program: the two square pictures and the help file.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>

#include "ChessPrg/programfiles.h"
#include "tests/window/windowfixture.h"

namespace {

// A failed ASSERT leaves only this helper, not the test that called it, so the test runs on after
// recording the failure. The bytes are on disk at return because the QFile closes when it goes out
// of scope.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// One flat opaque colour fills the picture, so a test can check a single pixel for the whole. The
// format is named outright and does not depend on the path's extension.
void WritePicture(const QString& path, QSize size, QColor colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  ASSERT_TRUE(image.save(path, "BMP"));
}

// The two pictures differ in size and colour, so swapping them would fail: bg002 is the light
// square at 30x30, bg001 the dark one at 20x25, which also shows that an oblong picture keeps its
// own size.
TEST_F(WindowTest, SquarePicturesBesideTheProgramGoToTheBoard) {
  WritePicture(Folder() + "bg002.bmp", {30, 30}, QColor(230, 200, 150));
  WritePicture(Folder() + "bg001.bmp", {20, 25}, QColor(120, 80, 40));
  Open();
  EXPECT_EQ(Board().SquareLight()->Image().size(), QSize(30, 30));
  EXPECT_EQ(Board().SquareLight()->Image().pixelColor(3, 3), QColor(230, 200, 150));
  EXPECT_EQ(Board().SquareDark()->Image().size(), QSize(20, 25));
}

TEST_F(WindowTest, MissingSquarePicturesLeaveThePlainColours) {
  Open();
  EXPECT_TRUE(Board().SquareLight()->Empty());
  EXPECT_TRUE(Board().SquareDark()->Empty());
}

TEST_F(WindowTest, ASquarePictureThatIsNoPictureIsIgnored) {
  // These 620 bytes begin with the bitmap signature "BM", so a look at the first two letters is
  // not enough to reject them. The other file exists but is empty.
  WriteFile(Folder() + "bg001.bmp", QByteArray("BM this is not a bitmap at all\n").repeated(20));
  WriteFile(Folder() + "bg002.bmp", QByteArray());
  Open();
  EXPECT_TRUE(Board().SquareDark()->Empty());
  EXPECT_TRUE(Board().SquareLight()->Empty());
  // The window works as ever.
  BothHuman();
  Play({{E2, E4}});
  EXPECT_EQ(ListLines().size(), 1);
}

TEST_F(WindowTest, HelpShowsTheHelpFileBesideTheProgram) {
  WriteFile(Folder() + "chess.hlp",
            "<html><body><h1>Guida di prova</h1><p>Come si gioca.</p></body></html>");
  Open();
  EXPECT_EQ(Window->Help().HelpFile(), Folder() + "chess.hlp");
  Window->Button1->click();
  THelpViewer* viewer = Window->Help().Viewer();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_TRUE(viewer->ShowsFile());
  EXPECT_TRUE(viewer->ShownText().contains("Guida di prova"));
  // The heading's text without its tag shows that the page was rendered as HTML and not shown as
  // source.
  EXPECT_FALSE(viewer->ShownText().contains("<h1>"));
  viewer->close();
}

TEST_F(WindowTest, MissingHelpFileIsSaidSoByTheViewer) {
  Open();
  Window->Button1->click();
  THelpViewer* viewer = Window->Help().Viewer();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_FALSE(viewer->ShowsFile());
  EXPECT_TRUE(viewer->ShownText().contains("Guida non disponibile"));
  EXPECT_TRUE(viewer->ShownText().contains(Folder() + "chess.hlp"));
  viewer->close();
}

// A refused command returns false and must not create a viewer as a side effect.
TEST_F(WindowTest, HelpViewerKnowsOnlyTheContentsCommand) {
  Open();
  EXPECT_FALSE(Window->Help().HelpCommand(1, 0));
  EXPECT_EQ(Window->Help().Viewer(), nullptr);
}

TEST_F(WindowTest, InstalledFilesAreFoundInTheSharedDataFolder) {
  // <prefix>/bin/ holds the program and <prefix>/share/talvic-quadrilo/ its
  // files; Debian's games go to /usr/games/ and /usr/share/games/.
  for (const auto& [program, data] : {std::pair{"bin/", "share/talvic-quadrilo/"},
                                      std::pair{"games/", "share/games/talvic-quadrilo/"}}) {
    // Each layout gets its own root, so files from the first round cannot answer a lookup in the
    // second.
    const QString root = Folder() + program;
    ASSERT_TRUE(QDir(root).mkpath("prefix/" + QString(program)));
    ASSERT_TRUE(QDir(root).mkpath("prefix/" + QString(data)));
    const QString bin = root + "prefix/" + program;
    WriteFile(root + "prefix/" + data + "chess.hlp", "<p>installata</p>");
    // Paths are compared as strings, so the expected one is put in its clean form, without "..".
    EXPECT_EQ(ProgramFile(bin, "chess.hlp"), QDir::cleanPath(root + "prefix/" + data + "chess.hlp"))
        << program;
    // A copy beside the program wins; a file found nowhere is named beside it.
    WriteFile(bin + "chess.hlp", "<p>accanto</p>");
    // The shared copy still exists here, so this checks precedence and not mere presence.
    EXPECT_EQ(ProgramFile(bin, "chess.hlp"), bin + "chess.hlp");
    EXPECT_EQ(ProgramFile(bin, "bg001.bmp"), bin + "bg001.bmp");
  }
}

// The help file that the program ships: Italian HTML with its contents.
TEST(ShippedHelpFile, IsAnItalianPageAboutThisWindow) {
  // Read from the source tree, with no window opened.
  QFile file(TQ_SOURCE_DIR "/resources/chess.hlp");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(html.contains("lang=\"it\""));
  for (const char* word :
       {"Umano", "Computer", "Bianchi in alto", "Muovi", "Nuovo", "Lista delle mosse",
        "Custom (random)", "Scacco matto!", "Stallo. Partita pari."})
    EXPECT_TRUE(html.contains(QString::fromUtf8(word))) << word;
}

}  // namespace
