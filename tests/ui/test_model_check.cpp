// Long random sessions on the main window, checked step by step against a small
// reference model of the editor, the code fields, the charset and its commands,
// Undo, Redo and Save.
// Each session is fixed by its seed; a difference names the seed, the step and
// the action so that it can be replayed.
//
// VEXIL_MODEL_STEPS overrides the number of steps per seed; VEXIL_MODEL_SEED_BASE,
// added to each fixed seed, explores other sessions without a rebuild.

#include "Utilities.h"
#include "test_main_window.h"

#include <QDir>
#include <QHeaderView>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

// About 15 s for all seeds under the address sanitizer, a few in a plain build.
constexpr int DefaultSteps = 3000;

// What a line edit lets the keyboard insert: printable characters, format
// characters (such as the soft hyphen) and private use characters.
bool EditAccepts(char32_t character)
{
    const QChar::Category category = QChar::category(character);
    return QChar::isPrint(character) || category == QChar::Other_Format
        || category == QChar::Other_PrivateUse;
}

int StepsPerSeed()
{
    const QByteArray steps = qgetenv("VEXIL_MODEL_STEPS");
    return steps.isEmpty() ? DefaultSteps : std::max(1, steps.toInt());
}

// Even-odd point-in-polygon on the segment outlines, our own, so that the model
// does not share the window's hit test.
bool InsidePolygon(std::span<const std::int32_t> flat, double x, double y)
{
    bool inside = false;
    const std::size_t count = flat.size() / 2;
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        const double xi = flat[2 * i], yi = flat[2 * i + 1];
        const double xj = flat[2 * j], yj = flat[2 * j + 1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

std::uint16_t SegmentsAt(double x, double y)
{
    std::uint16_t hits = 0;
    for (int i = 0; i < vexil::SegmentCount; ++i)
        if (InsidePolygon(vexil::SegmentPolygons[i], x, y))
            hits |= static_cast<std::uint16_t>(1u << i);
    return hits;
}

// A point whose neighbours two pixels away hit the same segments, so that the
// pixel rules of the window's regions cannot decide differently.
std::optional<std::uint16_t> ClearHit(QPoint point)
{
    const std::uint16_t hits = SegmentsAt(point.x() + 0.5, point.y() + 0.5);
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (SegmentsAt(point.x() + dx + 0.5, point.y() + dy + 0.5) != hits)
                return std::nullopt;
    return hits;
}

struct PicturePoint {
    QPoint point;
    std::uint16_t hits;
};

// The centroid of each segment's outline, and a few gaps between and around them.
std::vector<PicturePoint> PicturePoints()
{
    std::vector<PicturePoint> points;
    for (int i = 0; i < vexil::SegmentCount; ++i) {
        const auto flat = vexil::SegmentPolygons[i];
        double x = 0, y = 0;
        for (std::size_t k = 0; k < flat.size(); k += 2) {
            x += flat[k];
            y += flat[k + 1];
        }
        const QPoint centroid(
            static_cast<int>(x / (flat.size() / 2)), static_cast<int>(y / (flat.size() / 2)));
        const auto hits = ClearHit(centroid);
        EXPECT_TRUE(hits && *hits == (1u << i)) << "centroid of segment " << i;
        points.push_back({ centroid, static_cast<std::uint16_t>(1u << i) });
    }
    const QPoint gaps[] = { { 3, 3 }, { 92, 4 }, { 4, 136 }, { 48, 24 }, { 48, 118 }, { 27, 69 },
        { 70, 69 }, { 90, 69 }, { 92, 136 } };
    int gapCount = 0;
    for (const QPoint gap : gaps) {
        const auto hits = ClearHit(gap);
        if (hits && *hits == 0) {
            points.push_back({ gap, 0 });
            ++gapCount;
        }
    }
    EXPECT_GE(gapCount, 4);
    return points;
}

// What a user can see and what the charset holds, as the rules of the editor,
// the code fields and the list commands predict it.
struct Model {
    enum class Focus { Hex, Ascii, Grid, Other };

    std::vector<vexil::TCharEntry> entries;
    bool changed = false;
    int row = 1;
    QString hex = QStringLiteral("0x00");
    QString dec = QStringLiteral("0");
    QString ascii;
    std::uint16_t data = 0;
    Focus focus = Focus::Other;
    bool asciiAllSelected = false;
    // What the boxes of this step must say: the exact text, or a part of it.
    QStringList notices;
    QStringList errorParts;
    std::map<QString, std::vector<vexil::TCharEntry>> files;
    // The file Save writes to without asking: the one last opened or saved.
    QString documentFile;

    // The history: a step of the editor changes the word, a step of the charset
    // the entries and the selected row; only Add, Change and Delete mark the
    // charset as not saved. Each brings back the code text and the word it had.
    struct Step {
        bool editor;
        std::uint16_t dataBefore, dataAfter;
        std::vector<vexil::TCharEntry> entriesBefore, entriesAfter;
        int rowBefore, rowAfter;
        bool marks;
        QString hex;
    };
    std::vector<Step> history;
    std::size_t index = 0;
    // The position of the saved state in the history; none once a new step
    // replaced the steps that led to it.
    std::optional<std::size_t> savedAt = 0;
    bool changedWhenSavedLost = false;

    int entryCount() const { return static_cast<int>(entries.size()); }
    int dataRows() const { return std::max(1, entryCount()); }

    // The printable codes read the same in Latin-1 and Windows-1252.
    static bool Printable(std::uint8_t code)
    {
        return (code >= 33 && code <= 126) || code == 167 || code == 176 || code == 180;
    }
    static QString CodeText(std::int32_t value, int digits)
    {
        return QString::asprintf(digits == 4 ? "0x%.4X" : "0x%.2X", static_cast<unsigned>(value));
    }
    static std::optional<std::int32_t> Parse(const QString& text)
    {
        return vexil::TryParseInteger(text.toStdString());
    }

    // The hexadecimal field's text is set; the change rule runs only when the
    // text differs.
    // The program sets the text: no change event when it is the same. A user's
    // keystroke that edits the text is a change even when the text ends the same.
    void setHex(const QString& text, bool typed = false)
    {
        if (text == hex && !typed)
            return;
        hex = text;
        const auto value = Parse(hex);
        if (!value) {
            ascii.clear();
            dec.clear();
        } else {
            const auto code = static_cast<std::uint8_t>(*value);
            ascii = Printable(code) ? QString(QChar(code)) : QString();
            dec = QString::number(*value);
        }
        asciiAllSelected = false;
    }
    void moveFocus(Focus to)
    {
        if (focus == Focus::Hex && to != Focus::Hex) {
            if (const auto value = Parse(hex))
                setHex(CodeText(*value, 2));
        }
        focus = to;
    }
    // One character typed into the ASCII field, which holds at most one.
    void typeAscii(char32_t character)
    {
        if (!EditAccepts(character))
            return;
        if (!ascii.isEmpty() && !asciiAllSelected)
            return;
        const QString typed = QString::fromUcs4(&character, 1);
        // Typing over the selected character is a change even when it types the
        // same one: the code follows the character typed.
        asciiAllSelected = false;
        ascii = typed;
        const auto code = vexil::UnicodeToCp1252(character);
        if (!code)
            ascii.clear();
        else
            setHex(CodeText(*code, 2));
    }
    void clampRow() { row = std::clamp(row, 1, dataRows()); }

    void push(Step step)
    {
        if (savedAt && *savedAt > index) {
            savedAt.reset();
            changedWhenSavedLost = changed;
        }
        history.resize(index);
        history.push_back(std::move(step));
        ++index;
        followHistory();
    }
    void editorStep(std::uint16_t before)
    {
        if (before != data)
            push({ true, before, data, {}, {}, 0, 0, false, hex });
    }
    void charsetStep(std::vector<vexil::TCharEntry> before, int rowBefore, bool marks)
    {
        push({ false, data, data, std::move(before), entries, rowBefore, row, marks, hex });
    }
    // Not saved: a marking step lies between here and the saved state.
    void followHistory()
    {
        const auto marking = [this](std::size_t from, std::size_t to) {
            return std::any_of(history.begin() + std::ptrdiff_t(from),
                history.begin() + std::ptrdiff_t(to), [](const Step& step) { return step.marks; });
        };
        changed = savedAt ? marking(std::min(*savedAt, index), std::max(*savedAt, index))
                          : changedWhenSavedLost || marking(0, index);
    }
    void undo()
    {
        if (index == 0)
            return;
        const Step& step = history[--index];
        data = step.dataBefore;
        if (!step.editor) {
            entries = step.entriesBefore;
            row = step.rowBefore;
        }
        setHex(step.hex);
        followHistory();
    }
    void redo()
    {
        if (index == history.size())
            return;
        const Step& step = history[index++];
        data = step.dataAfter;
        if (!step.editor) {
            entries = step.entriesAfter;
            row = step.rowAfter;
        }
        setHex(step.hex);
        followHistory();
    }
    void freshHistory()
    {
        history.clear();
        index = 0;
        savedAt = 0;
        changed = false;
    }
    void saved(const QString& name)
    {
        files[name] = entries;
        documentFile = name;
        savedAt = index;
        followHistory();
    }

    void add()
    {
        const auto value = Parse(hex);
        if (!value) {
            notices << QStringLiteral(
                "Code (hex) is no valid number.\nValid range is 0x00 to 0xFF.");
            return;
        }
        const auto before = entries;
        entries.push_back({ static_cast<std::uint8_t>(*value), data });
        charsetStep(before, row, true);
    }
    void change()
    {
        if (row > entryCount())
            return;
        const auto value = Parse(hex);
        if (!value) {
            errorParts << QStringLiteral("'%1'").arg(hex);
            return;
        }
        const auto before = entries;
        entries[static_cast<std::size_t>(row - 1)] = { static_cast<std::uint8_t>(*value), data };
        charsetStep(before, row, true);
    }
    void remove()
    {
        if (row < 1 || row > entryCount())
            return;
        const auto before = entries;
        const int rowBefore = row;
        entries.erase(entries.begin() + (row - 1));
        clampRow();
        charsetStep(before, rowBefore, true);
    }
    void moveUp()
    {
        if (row <= 1 || row > entryCount())
            return;
        const auto before = entries;
        std::swap(
            entries[static_cast<std::size_t>(row - 2)], entries[static_cast<std::size_t>(row - 1)]);
        --row;
        charsetStep(before, row + 1, false);
    }
    void moveDown()
    {
        if (row < 1 || row >= entryCount())
            return;
        const auto before = entries;
        std::swap(
            entries[static_cast<std::size_t>(row - 1)], entries[static_cast<std::size_t>(row)]);
        ++row;
        charsetStep(before, row - 1, false);
    }
    void doubleClick()
    {
        if (row < 1 || row > entryCount())
            return;
        const vexil::TCharEntry entry = entries[static_cast<std::size_t>(row - 1)];
        setHex(CodeText(entry.Code, 4));
        data = entry.Data;
    }
    void clearAll()
    {
        entries.clear();
        clampRow();
        freshHistory();
        documentFile.clear();
    }
    // Open of a file read whole; one that fails changes nothing.
    void open(const std::vector<vexil::TCharEntry>& read, const QString& name)
    {
        entries = read;
        clampRow();
        freshHistory();
        documentFile = name;
    }
};

// The texts of a file that breaks off in different ways, with what it leaves.
struct BrokenFile {
    const char* name;
    QByteArray bytes;
    const char* errorPart;
};

class ModelCheck : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        points = PicturePoints();
        for (const BrokenFile& broken : brokenFiles)
            writeFile(QLatin1String(broken.name), broken.bytes);
        for (const char* name : { "PaintBox", "labed_codeHex", "labed_codeAscii", "labed_codeDec",
                 "labed_dataHex", "labed_dataBin", "lab_characterCount", "lab_saved" })
            ASSERT_NE(window->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    }

    void run(unsigned seed, int steps);

    // The focus as the model names it.
    Model::Focus focusNow() const
    {
        QWidget* focused = QApplication::focusWidget();
        if (focused == edit("labed_codeHex"))
            return Model::Focus::Hex;
        if (focused == edit("labed_codeAscii"))
            return Model::Focus::Ascii;
        if (focused == grid())
            return Model::Focus::Grid;
        return Model::Focus::Other;
    }

    // Differences between the window and the model, one line each.
    std::vector<std::string> differences(const Model& model) const;

    // Actions, each as a user takes it.
    void clickField(const char* name) { QTest::mouseClick(edit(name), Qt::LeftButton); }
    void typeKeys(const QString& typed) { typeCharacters(QApplication::focusWidget(), typed); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // Scrolls the grid to a data row as the scroll bar would, then gives the
    // point of one of its cells.
    QPoint rowPoint(int row, int column)
    {
        const QModelIndex index = model()->index(row - 1, column);
        // Scroll bars come and go with the rows; let the grid lay itself out first.
        QCoreApplication::processEvents();
        grid()->scrollTo(index);
        return grid()->visualRect(index).intersected(grid()->viewport()->rect()).center();
    }

    std::vector<PicturePoint> points;
    const std::vector<BrokenFile> brokenFiles = {
        { "wrong.chs", "VexilCharsetFile_V1.0 \r\n[START]\r\n0x41, 0x0001\r\n[END]\r\n",
            "Wrong file format." },
        { "partial.chs",
            "VexilCharsetFile_V1.0\r\n[START]\r\n0x41, 0x0477\r\n$7A,1\r\nzz, 0x0001\r\n[END]\r\n",
            "'zz'" },
        { "cut.chs", "VexilCharsetFile_V1.0\n[START]\n;note\n-1, -1\n", "Unexpected end of file." },
    };
};

std::vector<std::string> ModelCheck::differences(const Model& ref) const
{
    std::vector<std::string> found;
    const auto expect = [&](const char* field, const QString& expected, const QString& actual) {
        if (expected != actual)
            found.push_back(std::string(field) + " expected \"" + expected.toStdString()
                + "\" got \"" + actual.toStdString() + "\"");
    };
    const auto number = [](auto value) { return QString::number(value); };

    if (charset.entries() != ref.entries) {
        const auto list = [](const std::vector<vexil::TCharEntry>& entries) {
            QStringList items;
            for (const vexil::TCharEntry& entry : entries)
                items << QString::asprintf("%.2X:%.4X", entry.Code, entry.Data);
            return "[" + items.join(' ') + "]";
        };
        expect("charset", list(ref.entries), list(charset.entries()));
    }
    expect("CharsetChanged", number(ref.changed), number(window->CharsetChanged()));
    expect("selected row", number(ref.row), number(window->SelectedRow()));
    if (!grid()->selectionModel()->isRowSelected(window->SelectedRow() - 1))
        found.push_back("the selected row is not highlighted");
    expect("grid rows", number(ref.dataRows()), number(model()->rowCount()));
    if (ref.row <= ref.entryCount()) {
        const vexil::TCharEntry entry = ref.entries[static_cast<std::size_t>(ref.row - 1)];
        const QString code = Model::CodeText(entry.Code, 2);
        expect("selected row's index", number(ref.row - 1), cellText(ref.row - 1, 0));
        expect("selected row's code",
            Model::Printable(entry.Code) ? QStringLiteral("%1 (%2)").arg(code, QChar(entry.Code))
                                         : code,
            cellText(ref.row - 1, 1));
        expect("selected row's data", QString::asprintf("0x%.4X", entry.Data),
            cellText(ref.row - 1, 2));
    }
    expect("labed_codeHex", ref.hex, text("labed_codeHex"));
    expect("labed_codeDec", ref.dec, text("labed_codeDec"));
    expect("labed_codeAscii", ref.ascii, text("labed_codeAscii"));
    expect("CurrentData", number(ref.data), number(window->CurrentData()));
    QString binary = QStringLiteral("0b");
    for (int bit = 15; bit >= 0; --bit)
        binary += (ref.data >> bit) & 1 ? '1' : '0';
    expect("labed_dataHex", QString::asprintf("0x%.4X", ref.data), text("labed_dataHex"));
    expect("labed_dataBin", binary, text("labed_dataBin"));
    expect("lab_characterCount", number(ref.entryCount()), text("lab_characterCount"));
    expect("lab_saved", ref.changed ? QStringLiteral("not saved") : QString(), text("lab_saved"));
    expect("notices", ref.notices.join(" | "), dialogs.notices.join(" | "));
    bool errorsMatch = ref.errorParts.size() == dialogs.errors.size();
    for (qsizetype i = 0; errorsMatch && i < dialogs.errors.size(); ++i)
        errorsMatch = dialogs.errors[i].contains(ref.errorParts[i]);
    if (!errorsMatch)
        expect("errors containing", ref.errorParts.join(" | "), dialogs.errors.join(" | "));
    return found;
}

void ModelCheck::run(unsigned seed, int steps)
{
    std::mt19937 random(seed);
    const auto pick = [&](int count) {
        return static_cast<int>(std::uniform_int_distribution<int>(0, count - 1)(random));
    };
    const auto chance = [&](int percent) { return pick(100) < percent; };

    static const char* const hexTexts[] = { "0x41", "$7a", "65", "0", "255", "256", "0x141", "-1",
        "-191", "  12", "x3F", "X20", "0xFFFFFFFF", "2147483647", "-2147483648", "$000000001",
        "007", "+5", "0xB0", "$A7", "180", "0XfE", "", "zz", "0x", "$", "-", "1.0", "12h", "0xG1",
        "00x10", "- 5", "65 ", "2147483648", "$100000000", "\u00a7",
        "0x4\x01"
        "1",
        "\t7" };
    static const char hexAlphabet[] = "0123456789abcdefxX$-+ zAF";
    static const char32_t asciiCharacters[]
        = { U'A', U'z', U'0', U'~', U'!', U' ', U'\u00a7', U'\u00b0', U'\u00b4', U'\u00e4',
              U'\u20ac', U'\u0152', U'\u0101', U'\u03a9', U'\x01', U'\u00a0', U'\u00ad', U'\x7f' };
    const QStringList savedNames = { "a.chs", "b.chs", "sub/c.chs" };
    QDir(folder.path()).mkdir("sub");

    Model ref;
    ref.focus = focusNow();
    // For the record: how far the session went.
    std::size_t largest = 0;
    int boxes = 0;
    std::string lastAction;
    for (int step = 1; step <= steps; ++step) {
        std::ostringstream described;
        const int kind = pick(110);
        if (kind < 10) {
            const PicturePoint& target = points[static_cast<std::size_t>(pick(int(points.size())))];
            const bool twice = chance(25);
            described << (twice ? "double-click" : "click") << " picture at " << target.point.x()
                      << "," << target.point.y();
            if (twice)
                doubleClick(find("PaintBox"), target.point);
            else
                clickPicture(target.point);
            // The press gives the picture the keyboard.
            ref.moveFocus(Model::Focus::Other);
            const std::uint16_t before = ref.data;
            ref.data ^= target.hits;
            ref.editorStep(before);
        } else if (kind < 16) {
            static const char* const buttons[]
                = { "bbtn_fill", "bbtn_clear", "bbtn_invert", "bbtn_decZoom", "bbtn_incZoom" };
            const int which = pick(5);
            described << "click " << buttons[which];
            click(buttons[which]);
            ref.moveFocus(Model::Focus::Other);
            const std::uint16_t before = ref.data;
            if (which == 0)
                ref.data = 0x3FFF;
            else if (which == 1)
                ref.data = 0;
            else if (which == 2)
                ref.data ^= 0x3FFF;
            ref.editorStep(before);
        } else if (kind < 28) {
            // Typing into the code field: over all of it, after its end, or erasing.
            clickField("labed_codeHex");
            ref.moveFocus(Model::Focus::Hex);
            const int how = pick(4);
            QString typed;
            if (how == 0) {
                described << "erase last character of the code";
                key(Qt::Key_End);
                key(Qt::Key_Backspace);
                if (!ref.hex.isEmpty())
                    ref.setHex(ref.hex.left(ref.hex.size() - 1), true);
            } else {
                if (chance(60)) {
                    typed = QString::fromUtf8(hexTexts[pick(int(std::size(hexTexts)))]);
                } else {
                    const int length = 1 + pick(4);
                    for (int i = 0; i < length; ++i)
                        typed += QLatin1Char(hexAlphabet[pick(int(sizeof hexAlphabet) - 1)]);
                }
                const bool append = how == 1;
                if (append) {
                    described << "append \"" << typed.toStdString() << "\" to the code";
                    key(Qt::Key_End);
                } else {
                    described << "type code \"" << typed.toStdString() << "\"";
                    key(Qt::Key_A, Qt::ControlModifier);
                    if (typed.isEmpty()) {
                        key(Qt::Key_Backspace);
                        ref.setHex(QString());
                    }
                }
                typeKeys(typed);
                // Every keystroke that the field takes runs the change rule; the
                // first one over the selected text replaces it.
                bool replacing = !append && !ref.hex.isEmpty();
                for (const QChar character : typed) {
                    if (!EditAccepts(character.unicode()))
                        continue;
                    ref.setHex((replacing ? QString() : ref.hex) + character, true);
                    replacing = false;
                }
            }
        } else if (kind < 36) {
            clickField("labed_codeAscii");
            ref.moveFocus(Model::Focus::Ascii);
            key(Qt::Key_A, Qt::ControlModifier);
            ref.asciiAllSelected = !ref.ascii.isEmpty();
            if (chance(15)) {
                described << "delete the ASCII character";
                key(Qt::Key_Backspace);
                if (!ref.ascii.isEmpty())
                    ref.ascii.clear();
                ref.asciiAllSelected = false;
            } else {
                const int count = chance(20) ? 2 : 1;
                QString typed;
                for (int i = 0; i < count; ++i) {
                    const char32_t character
                        = asciiCharacters[pick(int(std::size(asciiCharacters)))];
                    typed += QString::fromUcs4(&character, 1);
                }
                described << "type ASCII U+" << std::hex << typed.toUcs4().first() << std::dec
                          << (count > 1 ? " and another" : "");
                for (const char32_t character : typed.toUcs4()) {
                    typeKeys(QString::fromUcs4(&character, 1));
                    ref.typeAscii(character);
                }
            }
        } else if (kind < 44) {
            const bool up = chance(50);
            described << "spin " << (up ? "up" : "down");
            QTest::mouseClick(find(up ? "spbtn_codeUp" : "spbtn_codeDown"), Qt::LeftButton);
            if (const auto value = Model::Parse(ref.hex)) {
                const long long stepped
                    = std::clamp(static_cast<long long>(*value) + (up ? 1 : -1), 0LL, 255LL);
                ref.setHex(Model::CodeText(static_cast<std::int32_t>(stepped), 2));
            }
        } else if (kind < 47) {
            if (ref.focus == Model::Focus::Hex && chance(50)) {
                described << "Tab out of the code field";
                key(Qt::Key_Tab);
            } else {
                described << "click the decimal field";
                clickField("labed_codeDec");
            }
            ref.moveFocus(Model::Focus::Other);
        } else if (kind < 57) {
            // Row selection: a click on a row's cell, the index column, the empty
            // part of the grid, or the arrow keys in the grid.
            const int how = pick(6);
            if (how == 0) {
                described << "click the index column";
                QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                    rowPoint(1 + pick(ref.dataRows()), 0));
                ref.moveFocus(Model::Focus::Grid);
            } else if (how == 1 && ref.dataRows() < 5) {
                described << "click below the rows";
                QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(100, grid()->viewport()->height() - 4));
                ref.moveFocus(Model::Focus::Grid);
            } else if (how == 2 && ref.focus == Model::Focus::Grid) {
                const bool up = chance(50);
                described << "key " << (up ? "up" : "down") << " in the grid";
                key(up ? Qt::Key_Up : Qt::Key_Down);
                ref.row = std::clamp(ref.row + (up ? -1 : 1), 1, ref.dataRows());
            } else {
                const int row = 1 + pick(ref.dataRows());
                described << "click row " << row;
                QTest::mouseClick(
                    grid()->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(row, 1 + pick(3)));
                ref.moveFocus(Model::Focus::Grid);
                ref.row = row;
            }
        } else if (kind < 62) {
            const int how = pick(8);
            if (how == 0) {
                described << "double-click the header";
                doubleClick(grid()->horizontalHeader()->viewport(), QPoint(80, 8));
            } else if (how == 1) {
                described << "double-click the index column";
                doubleClick(grid()->viewport(), rowPoint(1 + pick(ref.dataRows()), 0));
            } else {
                const int row = 1 + pick(ref.dataRows());
                described << "double-click row " << row;
                doubleClick(grid()->viewport(), rowPoint(row, 1 + pick(3)));
                ref.row = row;
            }
            ref.moveFocus(Model::Focus::Grid);
            ref.doubleClick();
        } else if (kind < 84) {
            // Add outweighs Delete, so that the charset grows past the visible rows.
            static const char* const buttons[] = { "bbtn_AddCharacter", "bbtn_changeCharacter",
                "bbtn_deleteCharacter", "bbtn_moveUp", "bbtn_moveDown", "bbtn_AddCharacter",
                "bbtn_AddCharacter", "bbtn_AddCharacter" };
            const int which = pick(8);
            described << "click " << buttons[which];
            click(buttons[which]);
            ref.moveFocus(Model::Focus::Other);
            switch (which) {
            case 1:
                ref.change();
                break;
            case 2:
                ref.remove();
                break;
            case 3:
                ref.moveUp();
                break;
            case 4:
                ref.moveDown();
                break;
            default:
                ref.add();
            }
        } else if (kind < 85) {
            // Unsaved changes ask first; Cancel keeps them.
            const bool keep = ref.changed && chance(30);
            if (ref.changed)
                dialogs.questionAnswers.push_back(!keep);
            described << (keep ? "New, kept the changes" : "New");
            action("act_FileNew")->trigger();
            if (!keep)
                ref.clearAll();
        } else if (kind < 94) {
            const int how = pick(6);
            if (how == 0) {
                described << "Save as, cancelled";
            } else if (how == 1) {
                described << "Save as into a missing folder";
                dialogs.fileAnswers.push_back(folder.filePath("gone/x.chs"));
                ref.errorParts << "x.chs";
            } else {
                const QString& name = savedNames[pick(int(savedNames.size()))];
                described << "Save as " << name.toStdString();
                dialogs.fileAnswers.push_back(folder.filePath(name));
                ref.saved(name);
            }
            click("bbtn_saveAs");
            ref.moveFocus(Model::Focus::Other);
        } else if (kind >= 100) {
            // Undo, Redo and Save: by keys in the grid; elsewhere through the
            // commands, as a field's own Ctrl+Z takes back its typing.
            const auto command = [&](const char* name, Qt::Key key, Qt::KeyboardModifiers mods) {
                if (ref.focus == Model::Focus::Grid)
                    this->key(key, mods);
                else
                    action(name)->trigger();
            };
            if (kind < 105) {
                described << "Undo";
                command("act_EditUndo", Qt::Key_Z, Qt::ControlModifier);
                ref.undo();
            } else if (kind < 108) {
                described << "Redo";
                const bool y = chance(50);
                command("act_EditRedo", y ? Qt::Key_Y : Qt::Key_Z,
                    y ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
                ref.redo();
            } else {
                described << "Save";
                if (ref.documentFile.isEmpty()) {
                    const int how = pick(4);
                    if (how == 1) {
                        dialogs.fileAnswers.push_back(folder.filePath("gone/x.chs"));
                        ref.errorParts << "x.chs";
                    } else if (how > 1) {
                        const QString& name = savedNames[pick(int(savedNames.size()))];
                        dialogs.fileAnswers.push_back(folder.filePath(name));
                        ref.saved(name);
                    }
                } else {
                    ref.saved(ref.documentFile);
                }
                command("act_FileSave", Qt::Key_S, Qt::ControlModifier);
            }
        } else {
            // Ctrl+O, wherever the focus is. Unsaved changes ask first;
            // Cancel keeps them, and no file is asked for.
            const bool keep = ref.changed && chance(30);
            if (ref.changed)
                dialogs.questionAnswers.push_back(!keep);
            const int how = pick(8);
            if (keep) {
                described << "Open, kept the changes";
            } else if (how == 0) {
                described << "Open, cancelled";
            } else if (how <= 3) {
                // A file that breaks off changes nothing.
                const BrokenFile& broken = brokenFiles[static_cast<std::size_t>(how - 1)];
                described << "Open " << broken.name;
                dialogs.fileAnswers.push_back(folder.filePath(QLatin1String(broken.name)));
                ref.errorParts << QLatin1String(broken.errorPart);
            } else {
                const QString& name = savedNames[pick(int(savedNames.size()))];
                described << "Open " << name.toStdString();
                dialogs.fileAnswers.push_back(folder.filePath(name));
                const auto saved = ref.files.find(name);
                if (saved != ref.files.end())
                    ref.open(saved->second, name);
                else
                    ref.errorParts << name.section('/', -1);
            }
            key(Qt::Key_O, Qt::ControlModifier);
        }
        // Let the window paint what changed, as between a user's actions.
        if (step % 4 == 0)
            QCoreApplication::processEvents();

        lastAction = described.str();
        const std::vector<std::string> found = differences(ref);
        if (!found.empty()) {
            std::string all;
            for (const std::string& difference : found)
                all += "\n  field " + difference;
            FAIL() << "seed " << seed << " step " << step << " action " << lastAction << ":" << all;
        }
        if (focusNow() != ref.focus)
            FAIL() << "seed " << seed << " step " << step << " action " << lastAction
                   << ": the focus is not where the model put it";
        ASSERT_TRUE(dialogs.fileAnswers.empty())
            << "seed " << seed << " step " << step << " action " << lastAction
            << ": a file dialog was not asked";
        largest = std::max(largest, ref.entries.size());
        boxes += int(dialogs.errors.size() + dialogs.notices.size());
        // Each step's boxes are checked once.
        dialogs.errors.clear();
        dialogs.notices.clear();
        ref.errorParts.clear();
        ref.notices.clear();
    }
    std::cout << "seed " << seed << ": " << steps << " steps, up to " << largest << " entries, "
              << boxes << " message boxes" << std::endl;
}

class ModelCheckSeeds : public ModelCheck, public ::testing::WithParamInterface<unsigned> { };

TEST_P(ModelCheckSeeds, WindowFollowsTheModelForEveryStep)
{
    run(GetParam() + qEnvironmentVariableIntValue("VEXIL_MODEL_SEED_BASE"), StepsPerSeed());
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, ModelCheckSeeds, ::testing::Values(1u, 2718u, 31415u, 65537u));

} // namespace
