// The library's list base: the rights read at each showing and the button
// rule that follows them and the current row.
#include "AlcaplugSuite.h"
#include "C_EntryGridXE.h"
#include "XeRecordTable.h"
#include "windows/MenuItem.h"
#include "windows/PopupMenu.h"
#include "windows/ToolButton.h"

#include <QtTest>

namespace {
// A list over the test table limited by the parameter ate. At each showing it is reopened with the
// current ate, after the base's FormShow has run.
class List : public TCF_EntryGridXE {
public:
    explicit List(QWidget *parent) : TCF_EntryGridXE(parent) {
        MainTable->sql() = {"SELECT t.id, t.nome FROM dorva_ger.teste_registro t",
                            " WHERE t.id <= :ate ORDER BY t.id"};
    }
    void FormShow(QObject *sender) override {
        TCF_EntryGridXE::FormShow(sender);
        // Closed and reopened, so a change of ate made between showings takes effect.
        MainTable->close();
        MainTable->paramByName("ate").setAsInteger(ate);
        MainTable->open();
    }
    // 10 covers all three seeded ids; 0 leaves the list empty.
    int ate = 10;
};
} // namespace

class tst_C_EntryGridXE : public AlcaplugSuite {
    Q_OBJECT

public:
    tst_C_EntryGridXE() : AlcaplugSuite(QStringLiteral("COMPRADOR"), createXeRecordTable) {}

private slots:
    // Rights go back to full after each test, since several tests remove some.
    void cleanup() { setXeRights(*lib, "COMPRADOR", false, false, false); }

    void toolbarAndMenu() {
        plat::FormPtr<List> list = plat::makeForm<List>(nullptr);
        QStringList captions;
        for (plat::ToolButton *b :
             {list->btnNovo, list->btnAltera, list->btnExclui, list->btnLocaliza, list->btnFiltro,
              list->btnImprime, list->btnSair})
            captions << b->caption() + '|' + b->hint();
        QCOMPARE(
            captions,
            QStringList({"&Novo|Cria um novo registro", "&Altera|Altera o registro corrente",
                         "&Exclui|Exclui o registro corrente", "&Localiza|Localiza um registro",
                         "&Filtro|Filtra os dados", "&Imprime|Imprime relatório de conferência",
                         "&Sair|Fechar a janela"}));
        // The search button exists but stays hidden.
        QVERIFY(list->btnPesquisa->isHidden());
        // The menu belongs to no control: its shortcuts do nothing.
        QCOMPARE(list->Main_PopupMenu->attachedWidget(), nullptr);
        QVERIFY(!list->Localizar->isVisible());
        QVERIFY(!list->LimparFiltro->isVisible());
        QCOMPARE(list->Sair1->shortCut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
        list->show();
        list->btnSair->click();
        QVERIFY(!list->isVisible());
    }

    void buttonRule_data() {
        QTest::addColumn<int>("ate");
        QTest::addColumn<bool>("noInsert");
        QTest::addColumn<bool>("noDelete");
        QTest::addColumn<bool>("hidePrint");
        // Each digit is one button, in order: new, change, delete, print.
        QTest::addColumn<QString>("enabled"); // novo altera exclui imprime
        QTest::newRow("rows, all rights") << 10 << false << false << false << "1111";
        // With no rows only Novo stays on: change, delete and print need a current row.
        QTest::newRow("empty list") << 0 << false << false << false << "1000";
        QTest::newRow("no insert") << 10 << true << false << false << "0111";
        QTest::newRow("no delete") << 10 << false << true << false << "1101";
        QTest::newRow("empty, no insert") << 0 << true << true << false << "0000";
        // An empty list would switch print off, yet a hidden print button keeps its enabled state.
        QTest::newRow("hidden print keeps its state") << 0 << false << false << true << "1001";
    }
    void buttonRule() {
        QFETCH(int, ate);
        QFETCH(bool, noInsert);
        QFETCH(bool, noDelete);
        QFETCH(bool, hidePrint);
        QFETCH(QString, enabled);
        setXeRights(*lib, "COMPRADOR", noInsert, false, noDelete);
        plat::FormPtr<List> list = plat::makeForm<List>(nullptr);
        list->ate = ate;
        if (hidePrint)
            list->btnImprime->hide();
        list->show();
        const QList<plat::ToolButton *> buttons = {list->btnNovo, list->btnAltera, list->btnExclui,
                                                   list->btnImprime};
        const QList<plat::MenuItem *> items = {list->Novo1, list->Altera1, list->Exclui1,
                                               list->Imprime1};
        QString states, mirrored;
        for (int i = 0; i < buttons.size(); ++i) {
            states += buttons[i]->isEnabled() ? '1' : '0';
            mirrored += items[i]->isEnabled() ? '1' : '0';
        }
        QCOMPARE(states, enabled);
        // The popup items carry exactly the same states as the buttons.
        QCOMPARE(mirrored, enabled);
        list->close();
    }

    void rightsAreReadAtEachShowing() {
        plat::FormPtr<List> list = plat::makeForm<List>(nullptr);
        list->show();
        QVERIFY(list->btnExclui->isEnabled());
        list->hide();
        // The delete right is removed between two showings; the second showing reads it anew and
        // switches Exclui off.
        setXeRights(*lib, "COMPRADOR", false, false, true);
        list->show();
        QVERIFY(!list->btnExclui->isEnabled());
        list->close();
    }
};

QTEST_MAIN(tst_C_EntryGridXE)
#include "tst_C_EntryGridXE.moc"
