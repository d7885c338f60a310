// The library's record editor base, driven as a user would over a list
// query of a test table: new entry, change, read-only look, deletion, the
// close question and the rights each operation checks itself.
#include "AlcaplugSuite.h"
#include "C_DetailGridXE.h"
#include "ModalAnswerer.h"
#include "XeRecordTable.h"
#include "data/Database.h"
#include "dbcontrols/DBEdit.h"
#include "grids/DBGrid.h"
#include "windows/MenuItem.h"
#include "windows/PopupMenu.h"
#include "windows/ToolButton.h"

#include <QVBoxLayout>
#include <QtTest>

namespace {
// A minimal editor: one DBEdit on the list's nome field and an item grid. E_NOME is given as the
// first field to focus.
class Editor : public TCF_DetailGridXE {
public:
    Editor(QWidget *parent, plat::DataSource *source) : TCF_DetailGridXE(parent) {
        auto *layout = new QVBoxLayout(clientArea());
        E_NOME = new plat::DBEdit(source, "nome", clientArea());
        E_NOME->setObjectName("E_NOME");
        G_Itens = new plat::DBGrid(clientArea(), "G_Itens");
        layout->addWidget(E_NOME);
        layout->addWidget(G_Itens);
        FirstTabField = E_NOME;
        // Counts each showing before running the base's FormShow, so a test can tell how often the
        // editor was shown.
        OnShow = [this](QObject *sender) {
            ++shows;
            FormShow(sender);
        };
    }
    plat::DBEdit *E_NOME;
    plat::DBGrid *G_Itens;
    int shows = 0;
};

// Clicks on a later turn of the event loop, so the handler running inside a modal window returns
// first and the click lands on the shown window.
void clickLater(QAbstractButton *button) {
    QTimer::singleShot(0, button, [button] { button->click(); });
}

// Selecting everything first makes the typed text replace the field's value instead of being added
// to it.
void type(plat::DBEdit *edit, const QString &text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Enabled (1) or not (0) of every tool button, menu item and read-only
// state (r) of the grid.
QString states(Editor &e) {
    // Example: all enabled with a writable grid gives "111 111111 w"; the read-only view gives
    // "001 001000 r".
    QString s;
    for (plat::ToolButton *b : {e.B_Novo, e.B_Grava, e.B_Sair})
        s += b->isEnabled() ? '1' : '0';
    s += ' ';
    for (plat::MenuItem *m : {e.Novo1, e.Grava1, e.Sair1, e.Adiciona1, e.Modifica1, e.Exclui1})
        s += m->isEnabled() ? '1' : '0';
    s += e.G_Itens->isReadOnly() ? " r" : " w";
    return s;
}
} // namespace

class tst_C_DetailGridXE : public AlcaplugSuite {
    Q_OBJECT
    plat::FormPtr<TCF_Global_FormXE> owner;
    std::unique_ptr<XeRecordList> list;
    plat::FormPtr<Editor> editor;

public:
    // Runs as COMPRADOR; the suite creates the test table through createXeRecordTable.
    tst_C_DetailGridXE() : AlcaplugSuite(QStringLiteral("COMPRADOR"), createXeRecordTable) {}

private slots:
    void init() {
        // The three rows are reset before every test, because earlier tests save, delete or change
        // them.
        lib->exec("DELETE FROM dorva_ger.teste_registro");
        lib->exec("INSERT INTO dorva_ger.teste_registro VALUES "
                  "(1, 'ANA', 'a'), (2, 'BRUNO', 'b'), (3, 'CARLA', 'c')");
        setXeRights(*lib, "COMPRADOR", false, false, false);
        // The list query takes its key and field marks from the owner, so the owner must exist
        // first.
        owner = plat::makeForm<TCF_Global_FormXE>(nullptr);
        list = std::make_unique<XeRecordList>(*owner);
        editor = plat::makeForm<Editor>(nullptr, &list->source);
    }
    void cleanup() {
        // Destroyed in reverse order: the editor uses the list's data source, and the list was
        // marked through the owner.
        editor.reset();
        list.reset();
        owner.reset();
    }

    void windowAndMenus() {
        QCOMPARE(editor->B_Novo->hint(), QString("Gravar e inserir um registro"));
        QCOMPARE(editor->B_Grava->hint(), QString("Gravar e fechar a tela"));
        QCOMPARE(editor->B_Sair->hint(), QString("Fechar a janela"));
        QCOMPARE(editor->Detail_PopupMenu->attachedWidget(), editor.get());
        QCOMPARE(editor->Child_PopupMenu->attachedWidget(), nullptr);
        QCOMPARE(editor->Sair1->shortCut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
        QCOMPARE(editor->Adiciona1->shortCut(), QKeySequence(Qt::CTRL | Qt::Key_Insert));
        QCOMPARE(editor->Modifica1->shortCut(), QKeySequence(Qt::CTRL | Qt::Key_Return));
        // The menus' keys do nothing: no item has an action.
        bool closed = false;
        // Runs once the editor shows modally. Ctrl+F4 and Ctrl+S are sent to it, the window is
        // checked to still be open, and only then does Sair close it.
        ModalAnswerer answer([&](QWidget *modal) {
            QTest::keyClick(modal, Qt::Key_F4, Qt::ControlModifier);
            QTest::keyClick(modal, Qt::Key_S, Qt::ControlModifier);
            closed = !modal->isVisible();
            editor->B_Sair->click();
        });
        // AlteraRegistro shows the editor modally on the current row and returns once it closes.
        editor->AlteraRegistro(list->query);
        QVERIFY(answer.waitDone());
        QVERIFY(!closed);
    }

    void newEntrySavesAndNovoStartsAnother() {
        // Types DORA into the new row; Novo saves it and prepares another insert.
        ModalAnswerer answer([&](QWidget *) {
            type(editor->E_NOME, "DORA");
            clickLater(editor->B_Novo);
        });
        answer.then([&](QWidget *) {
            // Saved, then a new row prepared by the show handler again.
            QCOMPARE(list->query.state(), plat::Query::State::Insert);
            type(editor->E_NOME, "EVA");
            clickLater(editor->B_Grava);
        });
        editor->NovoRegistro(list->query);
        QVERIFY(answer.waitDone());
        QCOMPARE(editor->shows, 2);
        // beforePost sets each new id to recordCount + 100, counting the new row. DORA is the 4th
        // row, so 104; EVA is the 5th, so 105.
        QCOMPARE(xeRecordRows(*lib), QString("1:ANA:a 2:BRUNO:b 3:CARLA:c 104:DORA:- 105:EVA:-"));
    }

    void closeQuestion_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("rows");
        QTest::newRow("yes saves") << "Yes"
                                   << "1:ZECA:a 2:BRUNO:b 3:CARLA:c";
        QTest::newRow("no discards") << "No"
                                     << "1:ANA:a 2:BRUNO:b 3:CARLA:c";
    }
    void closeQuestion() {
        QFETCH(QString, answer);
        QFETCH(QString, rows);
        // After ZECA is typed, Sair asks whether to save. Cancel keeps the editor open, so the
        // next modal window seen is the editor itself. A second Sair then gets this row's answer.
        ModalAnswerer answerer([&](QWidget *) {
            type(editor->E_NOME, "ZECA");
            clickLater(editor->B_Sair);
        });
        answerer.then("Cancel")
            .then([&](QWidget *modal) {
                QCOMPARE(modal, editor.get());
                clickLater(editor->B_Sair);
            })
            .then(answer);
        editor->AlteraRegistro(list->query);
        QVERIFY(answerer.waitDone());
        // text(1) is the second window seen, which is the close question answered with Cancel.
        QCOMPARE(answerer.text(1), QString("Dados alterados. Deseja gravar o registro?"));
        QCOMPARE(xeRecordRows(*lib), rows);
        // Either answer leaves the query browsing: Yes posts and saves, and No cancels the edit.
        QCOMPARE(list->query.state(), plat::Query::State::Browse);
    }

    void refusedSaveRollsBackAndKeepsEditing() {
        plat::Database &db = lib->connection();
        bool editing = false, inTransaction = true;
        QString error;
        ModalAnswerer answer([&](QWidget *) {
            // RECUSADO breaks the table's check constraint, so the server refuses the save.
            type(editor->E_NOME, "RECUSADO");
            clickLater(editor->B_Grava);
        });
        answer
            .then([&](QWidget *modal) {
                // The error window's text is kept and the window closed, after which the editor is
                // seen again.
                error = modal->property("text").toString();
                modal->close();
            })
            .then([&](QWidget *) {
                editing = list->query.isEditing();
                inTransaction = db.inTransaction();
                clickLater(editor->B_Sair);
            })
            .then("No");
        editor->AlteraRegistro(list->query);
        QVERIFY(answer.waitDone());
        QVERIFY2(answer.text(1).contains("teste_registro_nome_check"), qPrintable(answer.text(1)));
        // After the refused save, the row is still in edit and no transaction is left open; the
        // editor stays for another try.
        QVERIFY(editing);
        QVERIFY(!inTransaction);
        QCOMPARE(xeRecordRows(*lib), QString("1:ANA:a 2:BRUNO:b 3:CARLA:c"));
    }

    // question says whether ExcluiRegistro asks the user itself; result is the caller's answer. In
    // the asked rows the caller's result is the opposite of the user's answer, which shows it is
    // ignored there.
    void deletion_data() {
        QTest::addColumn<bool>("question");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("rows");
        QTest::newRow("asked, yes") << true << int(plat::mrNo) << "Yes"
                                    << "2:BRUNO:b 3:CARLA:c";
        QTest::newRow("asked, no") << true << int(plat::mrYes) << "No"
                                   << "1:ANA:a 2:BRUNO:b 3:CARLA:c";
        QTest::newRow("caller's yes") << false << int(plat::mrYes) << ""
                                      << "2:BRUNO:b 3:CARLA:c";
        QTest::newRow("caller's no") << false << int(plat::mrNo) << ""
                                     << "1:ANA:a 2:BRUNO:b 3:CARLA:c";
    }
    void deletion() {
        QFETCH(bool, question);
        QFETCH(int, result);
        QFETCH(QString, answer);
        QFETCH(QString, rows);
        std::unique_ptr<ModalAnswerer> answerer;
        // A window is expected only when the operation asks.
        if (!answer.isEmpty())
            answerer = std::make_unique<ModalAnswerer>(answer);
        // The first row, ANA with id 1, is the one offered for deletion.
        list->query.first();
        editor->ExcluiRegistro(list->query, question, result);
        if (answerer) {
            QVERIFY(answerer->waitDone());
            QCOMPARE(answerer->text(), QString("Deseja excluir registro?"));
        }
        QCOMPARE(xeRecordRows(*lib), rows);
        // Whether the row was deleted or not, no cached update is left pending.
        QVERIFY(!list->query.updatesPending());
    }

    void rightsAreCheckedByTheOperations_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("message");
        QTest::newRow("new entry") << "novo"
                                   << "Usuário sem permissão para incluir registros.";
        QTest::newRow("deletion") << "exclui"
                                  << "Usuário sem permissão para excluir registros.";
    }
    void rightsAreCheckedByTheOperations() {
        QFETCH(QString, operation);
        QFETCH(QString, message);
        const bool isNew = operation == "novo";
        // Only the operation's own right is removed: insert for a new entry, delete for deletion.
        setXeRights(*lib, "COMPRADOR", isNew, false, !isNew);
        ModalAnswerer answer("OK");
        // The caller's buttons may be enabled: the operation refuses itself.
        QVERIFY_THROWS_EXCEPTION(plat::SilentAbort,
                                 isNew ? editor->NovoRegistro(list->query)
                                       : editor->ExcluiRegistro(list->query, false, plat::mrYes));
        // The refusal shows a warning and ends the operation silently, before the editor shows or
        // any row changes.
        QVERIFY(answer.waitDone());
        QCOMPARE(answer.text(), message);
        QCOMPARE(answer.type(), QString("Warning"));
        QVERIFY(!editor->isVisible());
        QCOMPARE(xeRecordRows(*lib), QString("1:ANA:a 2:BRUNO:b 3:CARLA:c"));
        QCOMPARE(list->query.recordCount(), 3);
    }

    void editorsNewNeedsTheInsertRight() {
        setXeRights(*lib, "COMPRADOR", true, false, false);
        ModalAnswerer answer([&](QWidget *) {
            type(editor->E_NOME, "ZECA");
            clickLater(editor->B_Novo);
        });
        // Order of windows seen: the editor, the refusal answered with OK, the editor again, then
        // Sair and No to the close question.
        answer.then("OK").then([&](QWidget *) { clickLater(editor->B_Sair); }).then("No");
        editor->AlteraRegistro(list->query);
        QVERIFY2(answer.waitDone(), qPrintable(answer.texts().join('|')));
        QCOMPARE(answer.text(1), QString("Usuário sem permissão para incluir registros."));
        // Refused before saving anything.
        QCOMPARE(xeRecordRows(*lib), QString("1:ANA:a 2:BRUNO:b 3:CARLA:c"));
    }

    void readOnlyViewAndRestoring() {
        const QString full = "111 111111 w";
        QCOMPARE(states(*editor), full);
        // Removing only the update right makes AlteraRegistro open the editor as a read-only view.
        setXeRights(*lib, "COMPRADOR", false, true, false);
        QString during;
        bool typedSaved = true;
        ModalAnswerer answer([&](QWidget *) {
            during = states(*editor);
            type(editor->E_NOME, "ZECA");
            clickLater(editor->B_Sair);
        });
        editor->AlteraRegistro(list->query);
        QVERIFY(answer.waitDone());
        // Everything but "&Sair" switched off; no question, nothing saved.
        QCOMPARE(during, QString("001 001000 r"));
        typedSaved = xeRecordRows(*lib) != "1:ANA:a 2:BRUNO:b 3:CARLA:c";
        QVERIFY(!typedSaved);
        QCOMPARE(list->query.state(), plat::Query::State::Browse);

        // The next opening with the right gives everything back.
        setXeRights(*lib, "COMPRADOR", false, false, false);
        QString after;
        ModalAnswerer again([&](QWidget *) {
            after = states(*editor);
            clickLater(editor->B_Sair);
        });
        // Rights are read again at the next opening, so the full state returns.
        editor->AlteraRegistro(list->query);
        QVERIFY(again.waitDone());
        QCOMPARE(after, full);
    }
};

QTEST_MAIN(tst_C_DetailGridXE)
#include "tst_C_DetailGridXE.moc"
