// The language dispatcher, form translators and the component-text file.
#include "lang/ComponentTexts.h"
#include "lang/LangDispatcher.h"
#include "lang/Translator.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

// Each test builds its own dispatcher and form. dir holds the component-text file and is deleted
// with the test object.
class tst_Lang : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Writes text as UTF-8 to a file of fixed name in dir, truncating it, so each data row of
    // componentTextFile replaces the previous row's file. Returns the file's path.
    QString writeFile(const QString &text) {
        const QString path = dir.filePath("traducaodevexpress.ini");
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text.toUtf8());
        return path;
    }

private slots:
    // Each text list holds Portuguese, Spanish and English in that order, chosen by active
    // languages 1, 2 and 3. An empty object name in addProperty targets the form itself.
    void translatorFollowsTheDispatcher() {
        plat::LangDispatcher dispatcher;
        QWidget form;
        auto *label = new QLabel(&form);
        label->setObjectName("B_Sair");
        // The translator registers with the dispatcher, so the setActiveLanguage calls below reach
        // the form without a direct apply.
        plat::Translator translator(&form, &dispatcher);
        translator.addCaption("B_Sair", {"&Sair", "&Salir", "E&xit"});
        translator.addProperty("", "windowTitle", {"Lista", "", "List"});
        translator.addString("IDS_0", {"Listagem", "Listado", "Report"});

        dispatcher.setActiveLanguage(2);
        QCOMPARE(label->text(), QString("&Salir"));
        QCOMPARE(form.windowTitle(), QString("Lista")); // no Spanish text: Portuguese
        QCOMPARE(translator.string("IDS_0"), QString("Listado"));
        dispatcher.setActiveLanguage(3);
        QCOMPARE(label->text(), QString("E&xit"));
        QCOMPARE(form.windowTitle(), QString("List"));
        dispatcher.setActiveLanguage(7); // outside 1 to 3: Portuguese texts
        QCOMPARE(translator.string("IDS_0"), QString("Listagem"));
    }

    // A part built after the form (a column added at run time) takes its
    // texts from its own components, at once and alone: the form's texts
    // and other parts' are not applied again, a component of the same name
    // outside it is not touched, and a language change reaches every part
    // still alive.
    void partTextsReachOnlyItsComponents() {
        plat::LangDispatcher dispatcher;
        QWidget form;
        auto *title = new QLabel(&form);
        title->setObjectName("lblTitulo");
        auto *first = new QWidget(&form);
        auto *second = new QWidget(&form);
        // labels[0] is first's label and labels[1] is second's, indexed by the bool part ==
        // second.
        QLabel *labels[2];
        for (QWidget *part : {first, second}) {
            auto *label = new QLabel(part);
            label->setObjectName("lblAnexo");
            labels[part == second] = label;
        }
        plat::Translator translator(&form, &dispatcher);
        translator.addCaption("lblTitulo", {"Título", "Título", "Title"});
        // English is already active when the part's texts are added, so apply(first) must pick the
        // English texts.
        dispatcher.setActiveLanguage(3);
        translator.addCaption(first, "lblAnexo", {"Anexo", "Anexo", "Attachment"});
        // An empty name puts the hint on the part widget itself.
        translator.addHint(first, "", {"Coluna", "Columna", "Column"});
        // Set by hand so the comparison after apply(first) can show that the form's caption was
        // not applied again.
        title->setText("changed since");
        translator.apply(first);
        QCOMPARE(labels[0]->text(), QString("Attachment"));
        QCOMPARE(first->toolTip(), QString("Column"));
        QCOMPARE(labels[1]->text(), QString()); // same name, not its part
        QCOMPARE(title->text(), QString("changed since"));

        translator.addCaption(second, "lblAnexo", {"Anexo 2", "Anexo 2", "Attachment 2"});
        labels[0]->setText("changed since");
        translator.apply(second);
        QCOMPARE(labels[1]->text(), QString("Attachment 2"));
        QCOMPARE(labels[0]->text(), QString("changed since"));
        // When two parts register the same name, text() gives the first part's caption.
        QCOMPARE(translator.text("lblAnexo"), QString("Attachment"));

        // After the part is deleted, the language change must still reach the form and first
        // without touching the destroyed label.
        delete second;
        dispatcher.setActiveLanguage(2);
        QCOMPARE(title->text(), QString("Título"));
        QCOMPARE(labels[0]->text(), QString("Anexo"));
        QCOMPARE(first->toolTip(), QString("Columna"));
    }

    // Each row gives the file content, the section that loadFile with argument 1 should select and
    // the text expected for sNoData. A file with no section selects -1 and keeps the built-in
    // text.
    void componentTextFile_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("text");
        QTest::newRow("second section")
            << "[Portuguese]\nsNoData=Sem dados\n[English]\nsNoData=No data\n"
            << 1 << "No data";
        QTest::newRow("single section") << "[Portuguese]\nsNoData=Sem dados\n" << 0 << "Sem dados";
        QTest::newRow("no section") << "sNoData=ignored\n" << -1 << "built-in";
    }
    void componentTextFile() {
        QFETCH(QString, content);
        QFETCH(int, selected);
        QFETCH(QString, text);
        // Every row and missingFileLeavesTheBuiltInTexts share this instance, so each loadFile
        // replaces what the previous load left. A key absent from the file, here sOther, gives the
        // default.
        plat::ComponentTexts &texts = plat::ComponentTexts::instance();
        QVERIFY(texts.loadFile(writeFile(content), 1));
        QVERIFY(texts.isActive());
        QCOMPARE(texts.selectedSection(), selected);
        QCOMPARE(texts.text("sNoData", "built-in"), text);
        QCOMPARE(texts.text("sOther", "built-in"), QString("built-in"));
    }

    // Qt runs the slots in declaration order, so this runs after componentTextFile and shows that
    // a failed load turns off the texts loaded there.
    void missingFileLeavesTheBuiltInTexts() {
        plat::ComponentTexts &texts = plat::ComponentTexts::instance();
        QVERIFY(!texts.loadFile(dir.filePath("missing.ini"), 1));
        QVERIFY(!texts.isActive());
        QCOMPARE(texts.text("sNoData", "built-in"), QString("built-in"));
    }
};

QTEST_MAIN(tst_Lang)
#include "tst_lang.moc"
