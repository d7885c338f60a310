#include "U_Loading.h"

#include "windows/BusyIndicator.h"
#include "windows/Panel.h"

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

    imgLoading->stop();
    show();
    repaint();
    imgLoading->start();
}
