#pragma once
// Goes once its users include support/modal_driver.h themselves.
#include "tests/support/modal_driver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace vcl_test {
using support::ChooseFile;
using support::ErrorRecorder;
using support::OnNextModal;
using support::OnNextModalOf;
} // namespace vcl_test
