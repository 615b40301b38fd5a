# veltrona_precompile_qt_headers(<target>...): precompiles, once per target, the Qt
# Widgets headers that every source of the windows and panels reaches through
# platform/vcl, with the standard headers they use most. Parsing them is most of
# each of those compilations. Only libraries with many such sources get it: for one
# or two sources the header's own compilation costs more than it saves.
# Without the compiler cache's pch sloppiness (the Makefile sets it) ccache would
# not cache the sources compiled with it.
set(VELTRONA_QT_PRECOMPILED_HEADERS
  <QApplication> <QWidget> <QLabel> <QPushButton> <QComboBox> <QGroupBox>
  <QProgressBar> <QScrollBar> <QLineEdit> <QCheckBox> <QRadioButton>
  <QPainter> <QPainterPath> <QImage> <QPixmap> <QFont> <QFontMetricsF> <QColor>
  <QString> <QStringList> <QTimer> <QKeyEvent> <QMouseEvent> <QPointer>
  <algorithm> <array> <cmath> <cstdint> <functional> <memory> <optional> <string>
  <string_view> <vector>)

function(veltrona_precompile_qt_headers)
  foreach(target ${ARGN})
    target_precompile_headers(${target} PRIVATE ${VELTRONA_QT_PRECOMPILED_HEADERS})
  endforeach()
endfunction()
