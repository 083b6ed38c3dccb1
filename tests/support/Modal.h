#pragma once

#include <functional>

class QDialog;

// Runs step on the modal dialog once exec() has shown it; a dialog the step leaves open is
// closed after a while, so a test fails instead of hanging.
void onModal(std::function<void(QDialog *)> step);
