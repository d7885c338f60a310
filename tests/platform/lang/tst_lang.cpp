// The language dispatcher, form translators and the component-text file.
#include "lang/ComponentTexts.h"
#include "lang/LangDispatcher.h"
#include "lang/Translator.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

class tst_Lang : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString writeFile(const QString &text) {
        const QString path = dir.filePath("traducaodevexpress.ini");
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text.toUtf8());
        return path;
    }

private slots:
    void translatorFollowsTheDispatcher() {
        plat::LangDispatcher dispatcher;
        QWidget form;
        auto *label = new QLabel(&form);
        label->setObjectName("B_Sair");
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
        plat::ComponentTexts &texts = plat::ComponentTexts::instance();
        QVERIFY(texts.loadFile(writeFile(content), 1));
        QVERIFY(texts.isActive());
        QCOMPARE(texts.selectedSection(), selected);
        QCOMPARE(texts.text("sNoData", "built-in"), text);
        QCOMPARE(texts.text("sOther", "built-in"), QString("built-in"));
    }

    void missingFileLeavesTheBuiltInTexts() {
        plat::ComponentTexts &texts = plat::ComponentTexts::instance();
        QVERIFY(!texts.loadFile(dir.filePath("missing.ini"), 1));
        QVERIFY(!texts.isActive());
        QCOMPARE(texts.text("sNoData", "built-in"), QString("built-in"));
    }
};

QTEST_MAIN(tst_Lang)
#include "tst_lang.moc"
