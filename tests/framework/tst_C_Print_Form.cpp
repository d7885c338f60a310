/*
 * Checks the print form's fixed layout and the click guard on its buttons: a handler that clicks
 * its own button again must not run a second time, the guard must clear after the handler throws,
 * and a handler bound through OnClick must be guarded too. init sends every exception that reaches
 * the application handler into m_errors, so each case can tell whether an error escaped. cleanup
 * removes that handler again.
 */
#include "C_Print_Form.h"
#include "app/Application.h"
#include "app/Error.h"
#include "windows/MenuItem.h"
#include "windows/ToolButton.h"

#include <QTest>

namespace {

// A print form whose report "runs" by clicking its own button again, as an
// impatient user would while the first report is still being built.
class Report : public TF_Print_Form {
public:
    explicit Report(QWidget *parent) : TF_Print_Form(parent) {}
    // Clicks its own button from inside the handler. The tests expect prints to stay at 1 for one
    // outer click, so the nested click must be dropped while this call is still running.
    void B_ImprimeClick(QObject *) override {
        ++prints;
        B_Imprime->click();
        if (failNext) {
            // Reset before throwing, so the next click in guardClearsAfterFailure runs normally
            // and can show that the guard was released.
            failNext = false;
            throw plat::Error("impressora desligada");
        }
    }
    int prints = 0;
    bool failNext = false;
};

} // namespace

class tst_C_Print_Form : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layout();
    void secondClickWhileRunningIsIgnored();
    void guardClearsAfterFailure();
    void boundHandlerRunsGuardedToo();

private:
    // Messages of the exceptions that reached the application handler during the current case.
    // init empties it first.
    QStringList m_errors;
};

void tst_C_Print_Form::init() {
    m_errors.clear();
    // The lambda captures this, which is why cleanup installs an empty handler afterwards.
    plat::Application::instance().setExceptionHandler(
        [this](QObject *, const std::exception &e) { m_errors << plat::messageOf(e); });
}

void tst_C_Print_Form::cleanup() {
    plat::Application::instance().setExceptionHandler({});
}

void tst_C_Print_Form::layout() {
    auto form = plat::makeForm<TF_Print_Form>(nullptr);
    // Disabled before show, so the final check can only pass if showing enabled it again.
    form->B_Imprime->setEnabled(false);
    form->show();
    QCOMPARE(form->windowTitle(), "Relatorio");
    QCOMPARE(form->size(), QSize(467, 199));
    QCOMPARE(form->borderIcons(), plat::BorderIcons(plat::BorderIcon::SystemMenu));
    QCOMPARE(form->B_Visualiza->hint(), "Exibe o relatório no vídeo");
    QCOMPARE(form->B_Sair->hint(), "Fecha a tela");
    QCOMPARE(form->Visualiza1->shortCut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    QCOMPARE(form->Imprime1->shortCut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QCOMPARE(form->Sair1->shortCut(), QKeySequence(Qt::Key_Escape));
    // Showing asks the print permission, which every user has.
    QVERIFY(form->B_Imprime->isEnabled());
}

void tst_C_Print_Form::secondClickWhileRunningIsIgnored() {
    auto form = plat::makeForm<Report>(nullptr);
    // A single outer click. It counts once, leaves no guard set and reports no error.
    form->B_Imprime->click();
    QCOMPARE(form->prints, 1);
    QVERIFY(!form->isButtonRunning());
    QVERIFY(m_errors.isEmpty());
}

void tst_C_Print_Form::guardClearsAfterFailure() {
    auto form = plat::makeForm<Report>(nullptr);
    form->failNext = true;
    form->B_Imprime->click();
    // The thrown error is delivered to the application handler instead of leaving click().
    QCOMPARE(m_errors, QStringList{"impressora desligada"});
    QVERIFY(!form->isButtonRunning());
    // The guard was set when the handler threw. This second click counting as print 2 shows the
    // guard was cleared on the error path.
    form->B_Imprime->click();
    QCOMPARE(form->prints, 2);
}

void tst_C_Print_Form::boundHandlerRunsGuardedToo() {
    // A descendant may bind its own handler to the button instead.
    struct Bound : TF_Print_Form {
        explicit Bound(QWidget *parent) : TF_Print_Form(parent) {
            // Like Report, the bound handler clicks its own button. previews == 1 shows that the
            // guard covers OnClick handlers, and the sender check shows the button passes itself.
            B_Visualiza->OnClick = [this](QObject *sender) {
                ++previews;
                lastSender = sender;
                B_Visualiza->click();
            };
        }
        int previews = 0;
        QObject *lastSender = nullptr;
    };
    auto form = plat::makeForm<Bound>(nullptr);
    form->B_Visualiza->click();
    QCOMPARE(form->previews, 1);
    QCOMPARE(form->lastSender, form->B_Visualiza);
}

QTEST_MAIN(tst_C_Print_Form)
#include "tst_C_Print_Form.moc"
