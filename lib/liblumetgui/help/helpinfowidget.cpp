/*
 * Builds the about page from top to bottom in the constructor: logo, name and catalogue number,
 * version, an optional identifier row, the legal text with its links, a row of icons, and a scroll
 * area for the library notices. The notices are not read in the constructor. Each showEvent
 * schedules openThirdPartiesFile 200 ms later, and it reads from a path that tests can change
 * through the static accessors. Links clicked in the legal text go to openLink. Both slots run
 * inside guardedCall, so a failure is reported instead of escaping.
 */
#include "liblumetgui/help/helpinfowidget.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/help/eulapopup.h"
#include "liblumetgui/popup/boxlayouts.h"
#include "liblumetgui/popup/popupwidget.h"

#include "liblumetqt/display/displayhelpers.h"
#include "liblumetqt/model/datamodelconstants.h"

#include "libutils/log.h"

#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace Korvan::LibLumetGui {

namespace {

namespace Colors = LibLumetQt::InterfaceColors;

const QString websiteAddress = QStringLiteral("https://www.example.invalid");

// A function-local static gives one path, shared by every instance and built on first use;
// returning a reference lets setNoticesResource overwrite it.
QString& noticesPath()
{
    static QString path = QStringLiteral(":/text/resource/korvan_text_info.txt");
    return path;
}

// A picture that fails to load leaves an empty label, so a missing resource only shrinks the
// layout. Scaling keeps the aspect ratio within size: a 400×100 picture in 200×200 becomes 200×50.
QLabel* pictureLabel(const QString& path, QSize size)
{
    auto* label = new QLabel();
    const QPixmap picture(path);
    if (!picture.isNull())
        label->setPixmap(picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return label;
}

// A row of widgets centred between two stretches.
QHBoxLayout* centredRow(std::initializer_list<QWidget*> widgets)
{
    QHBoxLayout* row = makeHBoxLayout(0, 10);
    row->addStretch();
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    row->addStretch();
    return row;
}

} // namespace

QString HelpInfoWidget::noticesResource()
{
    return noticesPath();
}

void HelpInfoWidget::setNoticesResource(const QString& path)
{
    // Only reads made after the call use the new path; a page already shown keeps its text until
    // openThirdPartiesFile runs again.
    noticesPath() = path;
}

HelpInfoWidget::HelpInfoWidget(const Gui::TWInfos& infos, QWidget* parent)
    : QWidget(parent)
    , m_infos(infos)
{
    setObjectName(QStringLiteral("HelpInfoWidget"));
    setStyleSheet(QStringLiteral("QWidget{background-color:white;padding:0; }"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const Qt::Alignment centredTop = Qt::AlignCenter | Qt::AlignTop;

    layout->addWidget(pictureLabel(QStringLiteral(":/images/logo-korvan-petit.png"), QSize(200, 200)), 0, centredTop);
    layout->addSpacing(10);

    auto* title = new QLabel(QString::fromStdWString(infos.softwareName) + QStringLiteral("<br>") +
                             QString::fromStdWString(infos.catalogueNumber));
    title->setTextFormat(Qt::RichText);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size:14pt"));
    layout->addWidget(title);
    layout->addSpacing(10);

    m_versionLabel = new QLabel(tr("Version: ") + QString::fromStdString(infos.version.toUtf8()));
    m_versionLabel->setObjectName(QStringLiteral("VersionLabel"));
    layout->addWidget(m_versionLabel, 0, centredTop);
    auto* releaseDate = new QLabel(tr("Release Date: ") + QStringLiteral("2026") + QLatin1Char('-') + QStringLiteral("03"));
    releaseDate->setObjectName(QStringLiteral("ReleaseDateLabel"));
    layout->addWidget(releaseDate, 0, centredTop);
    layout->addSpacing(10);

    // The identifier row under the dates and the third icon in the icon row are added only when
    // researchUseOnly is zero.
    const bool marked = infos.researchUseOnly == 0;
    if (marked) {
        // When optionalInfo is absent, the row still appears, with an empty label next to its
        // icon.
        auto* udi = new QLabel(QString::fromStdWString(infos.optionalInfo.value_or(std::wstring())));
        udi->setObjectName(QStringLiteral("UdiLabel"));
        udi->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto* icon = pictureLabel(QStringLiteral(":/images/udi_icon.png"), QSize(24, 24));
        icon->setObjectName(QStringLiteral("UdiIcon"));
        layout->addLayout(centredRow({icon, udi}));
        layout->addSpacing(5);
    }

    auto* legal = new QLabel(
        tr("<style>a:link {color: %1; }</style>"
           "&copy; 2026 Example Laboratory Instruments. All rights reserved. The names and logos shown are trademarks of their "
           "owners.<br>"
           "For Research Use Only.<br>"
           "<a href=\"EULA\">EULA</a><br>"
           "<a href=\"https://www.example.invalid\">www.example.invalid</a><br>"
           "For technical support questions and product information, please contact us at:<br>"
           "<a href=\"mailto:support@example.invalid\">support@example.invalid</a> - +00 0 00 00 00 00<br>"
           "<a href=\"https://www.example.invalid/manuals\">User Manual</a><br>"
           "<a href=\"https://www.example.invalid/manuals\">Instrument Manual</a>")
            .arg(Colors::green));
    legal->setObjectName(QStringLiteral("LegalLabel"));
    legal->setTextFormat(Qt::RichText);
    legal->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    legal->setAlignment(Qt::AlignCenter);
    legal->setWordWrap(true);
    legal->setStyleSheet(QStringLiteral("color: ") + Colors::black + QStringLiteral(";font-size:7pt"));
    // The label does not open links itself; every activated href, including the bare word EULA,
    // reaches openLink.
    connect(legal, &QLabel::linkActivated, this, &HelpInfoWidget::openLink);
    layout->addWidget(legal);
    layout->addSpacing(5);

    auto* ifu = pictureLabel(QStringLiteral(":/images/ifu_icon.png"), QSize(40, 40));
    auto* ce = pictureLabel(QStringLiteral(":/images/ce_icon.png"), QSize(40, 40));
    if (marked) {
        auto* ivd = pictureLabel(QStringLiteral(":/images/ivd_icon.png"), QSize(40, 40));
        ivd->setObjectName(QStringLiteral("IvdIcon"));
        layout->addLayout(centredRow({ifu, ce, ivd}));
    } else {
        layout->addLayout(centredRow({ifu, ce}));
    }
    layout->addSpacing(5);

    layout->addWidget(pictureLabel(QStringLiteral(":/images/factory_address.png"), QSize(270, 40)), 0, centredTop);
    layout->addStretch(0);

    // The notices area takes all remaining height (stretch 1) and scrolls, while the content above
    // keeps its natural size.
    auto* area = new QScrollArea();
    area->setFrameShape(QFrame::NoFrame);
    area->setAlignment(Qt::AlignCenter);
    area->setWidgetResizable(true);
    area->setAutoFillBackground(true);
    area->setStyleSheet(aboutScrollBarStyleSheet(QStringLiteral("20px 30px 40px 30px")));
    auto* notices = new QWidget();
    notices->setStyleSheet(QStringLiteral("margin: 0px; padding:0;"));
    notices->setAutoFillBackground(true);
    auto* noticesLayout = new QVBoxLayout(notices);
    // Placeholder text, shown until the delayed read in openThirdPartiesFile replaces it.
    m_noticesLabel = new QLabel(QStringLiteral(" ... Loading third-parties licenses ... "));
    m_noticesLabel->setObjectName(QStringLiteral("NoticesLabel"));
    m_noticesLabel->setWordWrap(true);
    m_noticesLabel->setTextFormat(Qt::RichText);
    m_noticesLabel->setOpenExternalLinks(false);
    noticesLayout->addWidget(m_noticesLabel);
    area->setWidget(notices);
    layout->addWidget(area, 1);
}

void HelpInfoWidget::openThirdPartiesFile()
{
    guardedCall(this, [&] {
        QFile file(noticesPath());
        // A missing or unreadable file does not raise an error; it falls through to a fallback
        // message with the website link.
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream stream(&file);
            // Decodes the file as UTF-8 whatever the locale's default encoding is.
            stream.setCodec("UTF-8");
            QString text;
            while (!stream.atEnd()) {
                // readLine drops line endings, so the lines are joined without separators; since
                // the label shows rich text, any visible line break must come from markup in the
                // file.
                text += stream.readLine();
                m_noticesLabel->setText(text);
            }
        } else {
            m_noticesLabel->setText(QStringLiteral("<a href=\"%1\">%1</a><br><br>").arg(websiteAddress) +
                                    tr("The notices of the third-party libraries are not available in this build."));
        }
        file.close();
        // Runs the layout at once so that the scroll area resizes to the new text before the
        // repaint requested next.
        layout()->activate();
        update();
    });
}

void HelpInfoWidget::openLink(QString link)
{
    guardedCall(this, [&] {
        if (link == QStringLiteral("EULA")) {
            // A pop-up on the stack, run through the dialog service's runModal; it is destroyed
            // when this branch returns.
            PopUpWidget popup(this, new EulaPopup(), QSize(900, 850), nullptr, false, LibLumetQt::backgroundRect());
            dialogs().runModal(popup);
            return;
        }
        const QUrl url(link);
        const QString scheme = url.scheme().toLower();
        // A link that does not parse, or whose scheme after lower-casing is not http, https or
        // mailto, is logged as a warning and dropped; a file: link, for example, never reaches the
        // desktop.
        if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https") && scheme != QStringLiteral("mailto"))) {
            LibUtils::log(L"Link not opened, only web and mail addresses are: " + link.toStdWString(), LibUtils::Severity::warning);
            return;
        }
        QDesktopServices::openUrl(url);
    });
}

void HelpInfoWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The 200 ms delay lets the page paint first. The timer is bound to this widget, so it does
    // not fire once the widget is destroyed. Every show reads the file again.
    QTimer::singleShot(200, this, &HelpInfoWidget::openThirdPartiesFile);
}

} // namespace Korvan::LibLumetGui
