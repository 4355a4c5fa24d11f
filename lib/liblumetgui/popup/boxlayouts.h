#pragma once

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace Korvan::LibLumetGui {

// A box layout on the parent (which may be null) with one margin on all four sides.
QHBoxLayout* makeHBoxLayout(int margin, int spacing, QWidget* parent = nullptr);
QVBoxLayout* makeVBoxLayout(int margin, int spacing, QWidget* parent = nullptr);

} // namespace Korvan::LibLumetGui
