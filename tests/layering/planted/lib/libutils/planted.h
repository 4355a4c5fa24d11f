#pragma once
// A library at the bottom that reaches up: the layering check must refuse this file.
#include <QPushButton>
#include "liblumetqt/model/experiment.h"
