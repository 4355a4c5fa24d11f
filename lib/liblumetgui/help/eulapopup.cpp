/*
 * Builds the licence agreement page, a centred title over a fixed-height read-only text box. It
 * also builds the scroll-bar style sheet that this page shares with the about page. The last rule
 * of that style sheet carries the margins each caller passes in.
 */
#include "liblumetgui/help/eulapopup.h"

#include "liblumetqt/model/datamodelconstants.h"

#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Korvan::LibLumetGui {

QString aboutScrollBarStyleSheet(const QString& areaMargins)
{
    // A thin vertical bar on white with a rounded light-grey handle at least 30 pixels tall, so
    // that long text still leaves a handle to grab.
    QString sheet = QStringLiteral("QScrollBar:vertical {border: 0px solid gray; border-radius: 3px; background: white;padding: 1px; "
                                   "max-width: 12px}QScrollBar::handle:vertical {background: ") +
                    LibLumetQt::InterfaceColors::lightGrey + QStringLiteral("; border-radius: 4px;min-height: 30px;}");
    // Removes the borders of the arrow buttons and of the page areas beside the handle; an entry
    // holding a comma already names two selectors for one rule.
    for (const char* selector : {"QScrollBar::add-line:vertical", "QScrollBar::sub-line:vertical",
                                 "QScrollBar::up-arrow:vertical,QScrollBar::down-arrow:vertical",
                                 "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical"})
        sheet += QString::fromLatin1(selector) + QStringLiteral(" {border:none}");
    // The margins go in as given, in CSS order: "20px 30px 40px 30px" means top, right, bottom,
    // left.
    return sheet + QStringLiteral("QScrollArea{margin: ") + areaMargins + QStringLiteral(";}");
}

EulaPopup::EulaPopup(QWidget* parent)
    : QWidget(parent)
{
    auto* title = new QLabel(tr("End User License Agreement"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size:14pt"));

    auto* agreement = new QTextEdit();
    agreement->setReadOnly(true);
    agreement->setAcceptRichText(true);
    agreement->setHtml(
        tr("<h3>End user licence agreement</h3>"
           "<p>This software is licensed, not sold. By installing or using it you accept the terms below.</p>"
           "<p><b>1. Licence.</b> You may install and use the software on the computers of your laboratory for the analysis of "
           "experiments read on the instruments it supports.</p>"
           "<p><b>2. Restrictions.</b> You may not rent, lend or redistribute the software, nor remove its notices.</p>"
           "<p><b>3. Third-party components.</b> The software includes libraries under their own licences; their notices are "
           "listed on the about page.</p>"
           "<p><b>4. No warranty.</b> The software is provided as is, for research use only, without warranty of any kind.</p>"
           "<p><b>5. Contact.</b> Questions about this agreement: legal@example.invalid.</p>"));
    // With a fixed height the agreement scrolls inside the box instead of growing the pop-up.
    agreement->setFixedHeight(700);
    agreement->setStyleSheet(aboutScrollBarStyleSheet(QStringLiteral("0px 0px 0px 0px")));

    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addWidget(agreement);
}

} // namespace Korvan::LibLumetGui
