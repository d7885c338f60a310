/*
 * Shows a borderless, semi-transparent overlay over a busy window and ties it to a database's
 * waiting hook. TF_Loading builds a black panel with a message and a busy animation.
 * ExecutaLoading sizes it over the owner's top-level window, sets opacity, caption and colour, and
 * starts the animation. LongTransfer creates the overlay in its constructor; its destructor clears
 * the waiting hook and then hides and frees the overlay.
 */
#include "U_Loading.h"

#include "data/Database.h"
#include "windows/BusyIndicator.h"
#include "windows/Panel.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWindow>

TF_Loading::TF_Loading(QWidget *parent) : plat::Form(parent) {
    setObjectName(QStringLiteral("F_Loading"));
    setBorderStyle(plat::BorderStyle::None);
    setPosition(plat::FormPosition::Designed);
    // The busy window keeps the keyboard while the overlay shows.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAlphaBlendValue(200);

    pnlMsg = new plat::Panel(this, QStringLiteral("pnlMsg"), Qt::black);
    pnlMsg->setFontColor(Qt::white);
    QFont font = pnlMsg->font();
    font.setPointSize(12);
    font.setBold(true);
    pnlMsg->setFont(font);
    pnlMsg->setCaption(QStringLiteral("Por favor aguarde. Processanando as informações..."));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlMsg);

    imgLoading = new plat::BusyIndicator(pnlMsg, QStringLiteral("imgLoading"));
    imgLoading->setColor(Qt::white);

    setClientSize(716, 417);
    // It covers the window it is laid over, exactly.
    setOpeningSize(plat::OpeningSize::Placed);
}

void TF_Loading::setAlphaBlendValue(quint8 value) {
    m_alphaBlendValue = value;
    // Maps 0 to 255 onto Qt's 0.0 to 1.0 opacity; 170, for example, gives about 0.67.
    setWindowOpacity(value / 255.0);
}

void TF_Loading::ExecutaLoading(QWidget *AOwner, const QString &AMensagem, const QColor &ACorFundo,
                                quint8 ATransparencia) {
    setAlphaBlendValue(ATransparencia);
    pnlMsg->setCaption(AMensagem);
    pnlMsg->setColor(ACorFundo);

    if (AOwner) {
        QWidget *window = AOwner->window();
        setGeometry(window->frameGeometry());
        // Kept above the window it covers.
        window->winId();
        winId();
        if (windowHandle() && window->windowHandle())
            windowHandle()->setTransientParent(window->windowHandle());
    }
    pnlMsg->setGeometry(rect());
    imgLoading->setGeometry(0, height() / 2 + pnlMsg->font().pointSize(), width(), 65);

    // Stopping before show restarts the animation from the beginning, and repaint paints the
    // message at once, before the caller's work holds the event loop.
    imgLoading->stop();
    show();
    repaint();
    imgLoading->start();
}

LongTransfer::LongTransfer(QWidget *window, plat::Database &database, const QString &message) {
    if (!window)
        return;
    m_overlay = new TF_Loading;
    m_overlay->ExecutaLoading(window, message, Qt::black, 170);
    m_database = &database;
    m_database->setWaiting(
        [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
}

LongTransfer::~LongTransfer() {
    if (m_database)
        m_database->setWaiting({});
    if (m_overlay) {
        m_overlay->hide();
        m_overlay->free();
    }
}
