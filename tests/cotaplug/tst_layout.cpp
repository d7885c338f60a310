// Every window of cotaplug, opened as its callers open it on the demo data,
// laid out so that a person sees all of it: no caption cut, no window
// smaller than its content or larger than the 1366x768 desktop, nothing
// drawn over its neighbour, in Portuguese, Spanish and English; and on a
// translated window, no text left in Portuguese in English.
#include "LayoutCheck.h"
#include "LibrarySuite.h"
#include "WindowCatalog.h"
#include "grids/GridColumn.h"
#include "lang/Translator.h"
#include "windows/MenuItem.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <QWidget>
#include <QtTest>

namespace {

// What a person reads on a window: the captions, hints and titles of its
// visible controls, its menu items, its visible grids' column captions.
QMap<QString, QString> shownTexts(QWidget *window) {
    QMap<QString, QString> texts;
    auto add = [&](const QObject *o, const char *what, const QString &text) {
        if (!text.isEmpty())
            texts.insert(o->objectName() + u'.' + QLatin1String(what), text);
    };
    add(window, "title", window->windowTitle());
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        add(w, "hint", w->toolTip());
        // A data-aware text shows data, not a caption.
        if (auto *label = qobject_cast<QLabel *>(w); label && !w->inherits("plat::DBText"))
            add(w, "text", label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            add(w, "text", button->text());
        else if (auto *box = qobject_cast<QGroupBox *>(w))
            add(w, "title", box->title());
    }
    for (const plat::MenuItem *item : window->findChildren<plat::MenuItem *>())
        add(item, "caption", item->caption());
    for (const plat::GridColumn *column : window->findChildren<plat::GridColumn *>()) {
        const auto *view = qobject_cast<const QWidget *>(column->parent());
        if (column->isVisible() && view && view->isVisibleTo(window))
            add(column, "caption", column->caption());
    }
    return texts;
}

} // namespace

class tst_layout : public LibrarySuite {
    Q_OBJECT
    void endTest() override { catalog::setLanguage(1); }

private slots:

    void everyWindow_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("language");
        const QList<catalog::Window> all = catalog::windows();
        for (int language = 1; language <= 3; ++language)
            for (int i = 0; i < all.size(); ++i)
                QTest::newRow(qPrintable(all[i].name + u'.' + catalog::languageCode(language)))
                    << i << language;
    }
    void everyWindow() {
        QFETCH(int, index);
        QFETCH(int, language);
        catalog::setLanguage(language);
        bool visited = false;
        catalog::windows().at(index).open(*m_lib, [&](QWidget *window) {
            visited = true;
            layoutcheck::verify(window, __FILE__, __LINE__);
        });
        QVERIFY2(visited, "the window was not shown");
    }

    // A window with a translator of its own (siLang_ and its name, not
    // only its base's) reads English everywhere in English, but for the
    // texts its translator keeps in Portuguese.
    // The rows are the windows that have one; the others show Portuguese
    // in every language.
    void translatedWindowsInEnglish_data() {
        QTest::addColumn<int>("index");
        const QList<catalog::Window> all = catalog::windows();
        for (int i = 0; i < all.size(); ++i) {
            bool translated = false;
            all[i].open(*m_lib, [&](QWidget *window) {
                translated = window->findChild<plat::Translator *>(
                                 QStringLiteral("siLang_") + window->objectName(),
                                 Qt::FindDirectChildrenOnly) != nullptr;
            });
            if (translated)
                QTest::newRow(qPrintable(all[i].name)) << i;
        }
    }
    void translatedWindowsInEnglish() {
        QFETCH(int, index);
        // Texts a translator keeps, and words English shares.
        const QStringList kept = {"&Grava",     "&Modifica", "<Inserir um Título>",
                                  "EntryGrid5", "Total",     "Material",
                                  "IPI",        "%ICMS",     "+ Part."};
        // Components whose texts are not captions: on the sheet, what its
        // code sets by the state of the process and of each quote (which a
        // change by another user is told by, so never translated), and the
        // supplier's name and vendor.
        const QStringList stateOrData = {
            "b_vencedor",    "b_FecharCotacao",    "btnEncerrarCotacao",   "btnEnviarProposta",
            "imgFornecedor", "txtRazaoFornecedor", "txtVendedorFornecedor"};
        static const QRegularExpression columnSuffix(QStringLiteral("_[0-9]+\\..*$"));
        QMap<QString, QString> texts[2];
        for (int i : {0, 1}) {
            catalog::setLanguage(i == 0 ? 1 : 3);
            catalog::windows().at(index).open(
                *m_lib, [&](QWidget *window) { texts[i] = shownTexts(window); });
        }
        QStringList portuguese;
        static const QRegularExpression word(QStringLiteral("[A-Za-zÀ-ú]{3}"));
        for (auto it = texts[0].cbegin(); it != texts[0].cend(); ++it) {
            const QString component = QString(it.key()).remove(columnSuffix).section(u'.', 0, 0);
            if (texts[1].value(it.key()) == it.value() && it.value().contains(word) &&
                !kept.contains(it.value()) && !stateOrData.contains(component))
                portuguese << it.key() + QStringLiteral(" \"") + it.value() + u'"';
        }
        QVERIFY2(portuguese.isEmpty(), qPrintable(portuguese.join(u'\n')));
    }
};

QTEST_MAIN(tst_layout)
#include "tst_layout.moc"
