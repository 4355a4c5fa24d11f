/*
 * Builds horizontal and vertical box layouts through one template that sets equal margins on all
 * sides and the given spacing.
 */
#include "liblumetgui/popup/boxlayouts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Korvan::LibLumetGui {

namespace {

template <typename Layout>
Layout* makeBoxLayout(int margin, int spacing, QWidget* parent)
{
    // Constructed with a parent widget, the layout is installed on that widget at once.
    auto* layout = new Layout(parent);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

QHBoxLayout* makeHBoxLayout(int margin, int spacing, QWidget* parent)
{
    return makeBoxLayout<QHBoxLayout>(margin, spacing, parent);
}

QVBoxLayout* makeVBoxLayout(int margin, int spacing, QWidget* parent)
{
    return makeBoxLayout<QVBoxLayout>(margin, spacing, parent);
}

} // namespace Korvan::LibLumetGui
