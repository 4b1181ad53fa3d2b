#pragma once

#include <QString>
#include <initializer_list>
#include <utility>

class QHBoxLayout;
class QWidget;

namespace tervian::pharma {

// A row of labels that remind the clerk of the entry's keys, each label named and
// worded as its window has it ({"Label5", "INSERT -  New Drug"}, ...).
QHBoxLayout* keyHints(QWidget* parent, std::initializer_list<std::pair<const char*, const char*>> labels);

}  // namespace tervian::pharma
