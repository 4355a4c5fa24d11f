#include "pages/qualitycontrol/qualityflagswidget.h"

#include "pages/qualitycontrol/qualityflaggroupbox.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <QVBoxLayout>

namespace Korvan::Gui {

namespace {

// The reader's focus measure is not shown on this page.
const QString hiddenIndicator = QStringLiteral("Image Sharpness");
constexpr int flagSize = 30;

// The reader names its indicators in English. Those it is known to write are shown in the user's
// language; any other name is shown as it stands. The order of the boxes stays that of the names.
const char* const readerIndicators[] = {
    QT_TRANSLATE_NOOP("Korvan::Gui::QualityFlagsWidget", "Nb Analyzable Droplets"),
    QT_TRANSLATE_NOOP("Korvan::Gui::QualityFlagsWidget", "Nb Saturated Objects"),
    QT_TRANSLATE_NOOP("Korvan::Gui::QualityFlagsWidget", "Separability"),
};

QString shownIndicatorName(const QString& name)
{
    for (const char* known : readerIndicators) {
        if (name == QLatin1String(known))
            return QualityFlagsWidget::tr(known);
    }
    return name;
}

} // namespace

QualityFlagsWidget::QualityFlagsWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : QWidget(parent)
    , m_dataSet(dataSet)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(5);
}

void QualityFlagsWidget::onChamberSelectionChanged(QList<LibLumet::Index> indexes)
{
    if (indexes.isEmpty())
        m_chamber.reset();
    else
        m_chamber = indexes.front();
    updateFlagsValues();
}

void QualityFlagsWidget::updateFlagsValues()
{
    LibLumetGui::guardedCall(this, [this] {
        if (!m_chamber || m_chamber->position >= m_dataSet->chamberCount())
            return;
        for (auto* box : m_boxes)
            delete box;
        m_boxes.clear();
        const auto& indicators = m_dataSet->experiment().chamber(*m_chamber).quality().indicators;
        for (const auto& [name, value] : indicators) {
            const QString title = QString::fromStdWString(name);
            if (title == hiddenIndicator)
                continue;
            auto* box = new QualityFlagGroupBox(shownIndicatorName(title), flagSize, this);
            m_layout->addWidget(box);
            m_boxes.append(box);
            box->setScore(QString::fromStdWString(value.second));
            box->setFlag(QString::fromStdWString(value.first));
        }
    });
}

} // namespace Korvan::Gui
