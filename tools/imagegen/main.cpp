// Draws the console's icons and button images and writes each as NAME.png and
// NAME@2x.png into the folder given on the command line
// (scripts/generate-images.sh runs it for resources/img/image).

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <QVector>

#include <cmath>
#include <functional>

namespace {

const QColor kWhite(255, 255, 255);
const QColor kGreen(46, 204, 113);
const QColor kRed(231, 76, 60);
const QColor kGrey(200, 200, 200);

struct Image
{
    const char *name;
    QSize size;   // logical pixels
    std::function<void(QPainter &)> draw;
};

QPen strokePen(const QColor &colour, qreal width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// A diagonal cross on the 16 x 16 grid.
void drawCross(QPainter &p, const QColor &colour, qreal width)
{
    p.setPen(strokePen(colour, width));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
}

void drawYes(QPainter &p)
{
    p.setPen(strokePen(kGreen, 2.2));
    QPainterPath tick;
    tick.moveTo(3, 8.5);
    tick.lineTo(6.5, 12);
    tick.lineTo(13, 4);
    p.drawPath(tick);
}

// The tool-bar icons are drawn on a 16 x 16 grid, the size a tool button
// shows its icon at, with edges on whole pixels so they stay sharp at 1x.

// Three fader tracks with their knobs at different heights.
void drawGain(QPainter &p)
{
    const qreal tracks[] = {3.5, 8.5, 12.5};
    const qreal knobs[] = {10.5, 5.5, 8.5};
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(kWhite, 1));
        p.drawLine(QPointF(tracks[i], 1.5), QPointF(tracks[i], 14.5));
        p.setPen(Qt::NoPen);
        p.setBrush(kWhite);
        p.drawRect(QRectF(tracks[i] - 2.5, knobs[i] - 1.5, 5, 3));
    }
}

// A clock face.
void drawDelay(QPainter &p)
{
    p.setPen(strokePen(kWhite, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 6.3, 6.3);
    p.drawLine(QPointF(8, 8), QPointF(8, 4));
    p.drawLine(QPointF(8, 8), QPointF(10.8, 9.6));
}

// A compressor transfer curve: 1:1 up to the knee, flatter above it.
void drawComp(QPainter &p)
{
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
    p.drawLine(QPointF(1.5, 14.5), QPointF(1.5, 1.5));
    p.setPen(strokePen(kWhite, 1.6));
    QPainterPath curve;
    curve.moveTo(1.5, 14.5);
    curve.lineTo(8.5, 7.5);
    curve.lineTo(14.5, 5);
    p.drawPath(curve);
}

// A four-by-four grid of crosspoints, a few of them set.
void drawMatrix(QPainter &p)
{
    p.setPen(Qt::NoPen);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const bool set = (r == c) || (r == 0 && c == 3);
            p.setBrush(set ? kWhite : QColor(120, 120, 120));
            p.drawRect(QRectF(1 + c * 4, 1 + r * 4, 3, 3));
        }
    }
}

// A globe: circle, equator and two meridians.
void drawIp(QPainter &p)
{
    p.setPen(strokePen(kWhite, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10, 10), 7, 7);
    p.drawEllipse(QPointF(10, 10), 3, 7);
    p.drawLine(QPointF(3, 10), QPointF(17, 10));
    p.drawLine(QPointF(4.5, 6), QPointF(15.5, 6));
    p.drawLine(QPointF(4.5, 14), QPointF(15.5, 14));
}

void drawKey(QPainter &p)
{
    p.setPen(strokePen(QColor(255, 214, 90), 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(6.5, 10), 3.5, 3.5);
    p.drawLine(QPointF(10, 10), QPointF(18, 10));
    p.drawLine(QPointF(15, 10), QPointF(15, 13));
    p.drawLine(QPointF(18, 10), QPointF(18, 13));
}

void drawLock(QPainter &p)
{
    p.setPen(strokePen(kWhite, 1.6));
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    shackle.moveTo(6.5, 9);
    shackle.lineTo(6.5, 6.5);
    shackle.arcTo(QRectF(6.5, 3, 7, 7), 180, -180);
    shackle.lineTo(13.5, 9);
    p.drawPath(shackle);
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawRoundedRect(QRectF(4.5, 9, 11, 8.5), 1.5, 1.5);
}

// An arrow between a tray and the top: up out of the tray to store to the
// device, down into it to recall from it.
void drawTrayArrow(QPainter &p, bool up)
{
    p.setPen(strokePen(kWhite, 1.4));
    p.setBrush(Qt::NoBrush);
    QPainterPath tray;
    tray.moveTo(2.5, 9.5);
    tray.lineTo(2.5, 13.5);
    tray.lineTo(13.5, 13.5);
    tray.lineTo(13.5, 9.5);
    p.drawPath(tray);
    p.drawLine(QPointF(8, 2), QPointF(8, 10.5));
    const qreal tip = up ? 2 : 10.5;
    const qreal back = up ? 5.5 : 7;
    QPainterPath head;
    head.moveTo(4.5, back);
    head.lineTo(8, tip);
    head.lineTo(11.5, back);
    p.drawPath(head);
}

// One period of a sine.
void drawSignal(QPainter &p)
{
    p.setPen(strokePen(kWhite, 1.4));
    p.setBrush(Qt::NoBrush);
    QPainterPath sine;
    for (int i = 0; i <= 32; ++i) {
        const qreal x = 1.5 + i * 13.0 / 32;
        const qreal y = 8 - 5 * std::sin(i / 32.0 * 2 * M_PI);
        if (i == 0)
            sine.moveTo(x, y);
        else
            sine.lineTo(x, y);
    }
    p.drawPath(sine);
}

// A plug and a socket; joined when connected, apart with a gap otherwise.
// White stands out on the connect button's green, dark grey on its grey.
void drawPlug(QPainter &p, bool joined)
{
    const QColor colour = joined ? kWhite : QColor(70, 70, 70);
    const qreal gap = joined ? 0 : 6;
    p.setPen(strokePen(colour, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(2, 10), QPointF(14 - gap, 10));
    p.drawLine(QPointF(34 + gap, 10), QPointF(46, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(14 - gap, 4, 8, 12), 2, 2);
    p.drawRoundedRect(QRectF(26 + gap, 4, 8, 12), 2, 2);
    p.setPen(strokePen(colour, 1.8));
    p.drawLine(QPointF(22 - gap, 7.5), QPointF(26 - gap, 7.5));
    p.drawLine(QPointF(22 - gap, 12.5), QPointF(26 - gap, 12.5));
}

// The login window's banner: a dark gradient with a level trace and the name.
void drawLogin(QPainter &p)
{
    const QRectF area(0, 0, 300, 120);
    QLinearGradient background(area.topLeft(), area.bottomRight());
    background.setColorAt(0, QColor(20, 40, 60));
    background.setColorAt(1, QColor(10, 10, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawRoundedRect(area, 8, 8);

    p.setPen(strokePen(QColor(0, 151, 251), 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath trace;
    for (int i = 0; i <= 280; ++i) {
        const qreal x = 10 + i;
        const qreal y = 85 - 18 * std::sin(i / 22.0) * std::exp(-((i - 140) * (i - 140)) / 9000.0);
        if (i == 0)
            trace.moveTo(x, y);
        else
            trace.lineTo(x, y);
    }
    p.drawPath(trace);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kWhite);
    p.drawText(QRectF(0, 12, 300, 48), Qt::AlignCenter, QStringLiteral("VELTRANE"));
}

// Phase invert: the null-phase sign, a circle crossed by a slash.
void drawPhaser(QPainter &p)
{
    p.setPen(strokePen(kWhite, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10, 10), 5.5, 5.5);
    p.drawLine(QPointF(5, 16), QPointF(15, 4));
}

// Mute: a loudspeaker with a cross in front of it.
void drawMute(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    QPainterPath speaker;
    speaker.moveTo(2.5, 7.5);
    speaker.lineTo(5.5, 7.5);
    speaker.lineTo(10, 3.5);
    speaker.lineTo(10, 16.5);
    speaker.lineTo(5.5, 12.5);
    speaker.lineTo(2.5, 12.5);
    speaker.closeSubpath();
    p.drawPath(speaker);
    p.setPen(strokePen(kWhite, 1.6));
    p.drawLine(QPointF(12.5, 7), QPointF(17.5, 13));
    p.drawLine(QPointF(17.5, 7), QPointF(12.5, 13));
}

// A cap's rounded body, shaded light, dark, light from its top-left corner
// towards shadeTo.
void drawCapBody(QPainter &p, const QRectF &cap, const QPointF &shadeTo, const int (&greys)[3], qreal radius)
{
    QLinearGradient body(cap.topLeft(), shadeTo);
    for (int i = 0; i < 3; ++i)
        body.setColorAt(i * 0.5, QColor(greys[i], greys[i], greys[i]));
    p.setPen(QPen(QColor(15, 15, 15), 1));
    p.setBrush(body);
    p.drawRoundedRect(cap, radius, radius);
}

// Fader cap: a dark ribbed block with a white index line across its middle.
// The faders stretch it over their handle.
void drawFaderCap(QPainter &p)
{
    const QRectF cap(0.5, 0.5, 34, 39);
    drawCapBody(p, cap, cap.bottomLeft(), {110, 45, 95}, 3);
    p.setPen(QPen(QColor(25, 25, 25), 1));
    for (qreal y : {8.5, 12.5, 27.5, 31.5})
        p.drawLine(QPointF(4, y), QPointF(31, y));
    p.setPen(QPen(kWhite, 2));
    p.drawLine(QPointF(3, 20), QPointF(32, 20));
}

// The signal generator's pictures of its signal types: one trace on a dark
// panel with a faint grid, 240 x 150.
constexpr qreal kScopeWidth = 240;
constexpr qreal kScopeHeight = 150;

void drawScope(QPainter &p, const QColor &colour, const std::function<qreal(qreal)> &trace, int samples)
{
    const QRectF panel(0.5, 0.5, kScopeWidth - 1, kScopeHeight - 1);
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(QColor(18, 18, 18));
    p.drawRoundedRect(panel, 6, 6);
    p.setPen(QPen(QColor(45, 45, 45), 1));
    for (int i = 1; i < 8; ++i)
        p.drawLine(QPointF(i * kScopeWidth / 8, 6), QPointF(i * kScopeWidth / 8, kScopeHeight - 6));
    for (int i = 1; i < 5; ++i)
        p.drawLine(QPointF(6, i * kScopeHeight / 5), QPointF(kScopeWidth - 6, i * kScopeHeight / 5));

    // trace(t) for t in 0..1 gives -1..1; the panel keeps a margin around it.
    const qreal left = 14;
    const qreal width = kScopeWidth - 2 * left;
    const qreal middle = kScopeHeight / 2;
    const qreal amplitude = kScopeHeight / 2 - 18;
    QPainterPath path;
    for (int i = 0; i <= samples; ++i) {
        const qreal t = qreal(i) / samples;
        const QPointF point(left + t * width, middle - amplitude * trace(t));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    p.setPen(strokePen(colour, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Noise from a fixed seed, so the pictures do not change between runs.
class NoiseSource
{
public:
    // -1..1
    qreal next()
    {
        state = state * 1103515245u + 12345u;
        return ((state >> 8) & 0xFFFF) / 32767.5 - 1;
    }

private:
    quint32 state = 2024;
};

QVector<qreal> whiteNoise(int samples)
{
    NoiseSource noise;
    QVector<qreal> out;
    for (int i = 0; i <= samples; ++i)
        out.append(0.9 * noise.next());
    return out;
}

// Pink noise by summing octave rows that change at halving rates: slow
// wander with fine detail on top.
QVector<qreal> pinkNoise(int samples)
{
    NoiseSource noise;
    constexpr int rows = 6;
    qreal values[rows] = {};
    for (qreal &v : values)
        v = noise.next();
    QVector<qreal> out;
    for (int i = 0; i <= samples; ++i) {
        qreal sum = 0;
        for (int r = 0; r < rows; ++r) {
            if (i % (1 << r) == 0)
                values[r] = noise.next();
            sum += values[r];
        }
        out.append(0.9 * sum / rows * 2);
    }
    return out;
}

std::function<qreal(qreal)> sampled(const QVector<qreal> &values)
{
    return [values](qreal t) {
        const int i = qBound(0, int(std::lround(t * (values.size() - 1))), int(values.size()) - 1);
        return qBound(-1.0, values.at(i), 1.0);
    };
}

void drawSine(QPainter &p)
{
    drawScope(p, QColor(0, 200, 120), [](qreal t) { return 0.9 * std::sin(t * 2 * 2 * M_PI); }, 200);
}

void drawWhite(QPainter &p)
{
    drawScope(p, QColor(235, 235, 235), sampled(whiteNoise(140)), 140);
}

void drawPink(QPainter &p)
{
    drawScope(p, QColor(255, 130, 180), sampled(pinkNoise(140)), 140);
}

// A sweep: the frequency rises from left to right.
void drawSweep(QPainter &p)
{
    drawScope(p, QColor(255, 190, 60), [](qreal t) { return 0.9 * std::sin(2 * M_PI * (1.0 * t + 7.0 * t * t)); },
              400);
}

// The generator's run switch: a capsule with its knob left and grey when
// stopped, right on green when running; a power sign on the knob.
void drawRunSwitch(QPainter &p, bool on)
{
    const QRectF track(3, 6, 94, 28);
    p.setPen(QPen(QColor(15, 15, 15), 1));
    p.setBrush(on ? QColor(46, 170, 100) : QColor(85, 85, 85));
    p.drawRoundedRect(track, 14, 14);
    const QPointF knob(on ? 83 : 17, 20);
    p.setBrush(on ? kWhite : QColor(190, 190, 190));
    p.drawEllipse(knob, 11, 11);
    const QColor sign = on ? QColor(46, 170, 100) : QColor(85, 85, 85);
    p.setPen(strokePen(sign, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(knob.x() - 5.5, knob.y() - 5, 11, 11), 60 * 16, -300 * 16);
    p.drawLine(knob + QPointF(0, -7), knob + QPointF(0, -1));
}

// Crosspoint off: a small grey cross on a transparent 20 x 20 square, so the
// button's own background shows around it.
void drawFork(QPainter &p)
{
    p.setPen(strokePen(QColor(150, 150, 150), 1.4));
    p.drawLine(QPointF(7, 7), QPointF(13, 13));
    p.drawLine(QPointF(13, 7), QPointF(7, 13));
}

// Crosspoint on: a white ring on the input's colour, which fills the button.
void drawCircle(QPainter &p)
{
    p.setPen(strokePen(kWhite, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10, 10), 5, 5);
}

// FIR frequency slider handle: a small upright cap with an amber grip line;
// the slider stretches it over its handle.
void drawFirHandle(QPainter &p)
{
    const QRectF cap(0.5, 0.5, 11, 19);
    drawCapBody(p, cap, cap.topRight(), {120, 60, 100}, 2);
    p.setPen(QPen(QColor(250, 192, 61), 2));
    p.drawLine(QPointF(6, 4), QPointF(6, 16));
}

// Background of an EQ page: a dark panel with a line of the channel's
// colour along its top. The pages stretch it over the whole panel.
void drawChannelBack(QPainter &p, const QColor &colour)
{
    const QRectF area(0, 0, 240, 120);
    QLinearGradient body(area.topLeft(), area.bottomLeft());
    body.setColorAt(0, QColor(70, 70, 70));
    body.setColorAt(1, QColor(54, 54, 54));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRect(area);
    if (!colour.isValid())
        return;
    QLinearGradient glow(0, 0, 0, 12);
    QColor faint = colour;
    faint.setAlpha(70);
    glow.setColorAt(0, faint);
    faint.setAlpha(0);
    glow.setColorAt(1, faint);
    p.setBrush(glow);
    p.drawRect(QRectF(0, 0, 240, 12));
    p.setBrush(colour);
    p.drawRect(QRectF(0, 0, 240, 1.5));
}

// Tile behind the band sliders: a faint scale line every tile.
void drawSliderScale(QPainter &p)
{
    p.setPen(QPen(QColor(255, 255, 255, 28), 1));
    p.drawLine(QPointF(0, 0.5), QPointF(16, 0.5));
}

// A small fader cap with a white index line, for the band sliders.
void drawBandCap(QPainter &p, const QSizeF &size)
{
    const QRectF cap(0.5, 0.5, size.width() - 1, size.height() - 1);
    drawCapBody(p, cap, cap.bottomLeft(), {120, 50, 105}, 2);
    p.setPen(QPen(kWhite, 1.5));
    p.drawLine(QPointF(2, size.height() / 2), QPointF(size.width() - 2, size.height() / 2));
}

// The dot of a dynamic-EQ band button.
void drawBandDot(QPainter &p)
{
    QRadialGradient ball(QPointF(5, 5), 6);
    ball.setColorAt(0, QColor(255, 120, 100));
    ball.setColorAt(1, QColor(200, 30, 20));
    p.setPen(QPen(QColor(90, 10, 5), 0.8));
    p.setBrush(ball);
    p.drawEllipse(QPointF(6, 6), 4.5, 4.5);
}

// The spin box arrows: an open chevron up or down.
void drawChevron(QPainter &p, bool up)
{
    p.setPen(strokePen(kWhite, 1.3));
    p.setBrush(Qt::NoBrush);
    QPainterPath v;
    v.moveTo(1.5, up ? 5 : 1);
    v.lineTo(4.5, up ? 1.5 : 4.5);
    v.lineTo(7.5, up ? 5 : 1);
    p.drawPath(v);
}

bool writeImage(const QDir &dir, const Image &image, int scale)
{
    QImage out(image.size * scale, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    out.setDevicePixelRatio(scale);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    image.draw(painter);
    painter.end();
    const QString file = QString::fromLatin1(image.name) + (scale == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
    // Resolution metadata would make the file depend on the machine; keep it fixed.
    out.setDotsPerMeterX(3780 * scale);
    out.setDotsPerMeterY(3780 * scale);
    return out.save(dir.filePath(file), "PNG");
}

}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: imagegen OUTPUT_FOLDER\n";
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) {
        err << "cannot create " << dir.path() << "\n";
        return 1;
    }

    const Image images[] = {
        {"Btn_Close", {16, 16}, [](QPainter &p) { drawCross(p, kGrey, 1.8); }},
        {"Yes", {16, 16}, drawYes},
        {"NO", {16, 16}, [](QPainter &p) { drawCross(p, kRed, 2.2); }},
        {"Btn_Gain", {16, 16}, drawGain},
        {"Btn_Delay", {16, 16}, drawDelay},
        {"Btn_Comp", {16, 16}, drawComp},
        {"Btn_Matrix", {16, 16}, drawMatrix},
        {"IP", {20, 20}, drawIp},
        {"Key", {20, 20}, drawKey},
        {"Lock", {20, 20}, drawLock},
        {"Save", {16, 16}, [](QPainter &p) { drawTrayArrow(p, true); }},
        {"Load", {16, 16}, [](QPainter &p) { drawTrayArrow(p, false); }},
        {"signal", {16, 16}, drawSignal},
        {"connect", {48, 20}, [](QPainter &p) { drawPlug(p, true); }},
        {"diconnect", {48, 20}, [](QPainter &p) { drawPlug(p, false); }},
        {"login", {300, 120}, drawLogin},
        {"phaser", {20, 20}, drawPhaser},
        {"mute", {20, 20}, drawMute},
        {"Delay", {35, 40}, drawFaderCap},
        {"sine", {240, 150}, drawSine},
        {"white", {240, 150}, drawWhite},
        {"pink", {240, 150}, drawPink},
        {"sweep", {240, 150}, drawSweep},
        {"signal_off", {100, 40}, [](QPainter &p) { drawRunSwitch(p, false); }},
        {"signal_on", {100, 40}, [](QPainter &p) { drawRunSwitch(p, true); }},
        {"fork", {20, 20}, drawFork},
        {"circle", {20, 20}, drawCircle},
        {"slider_Fir", {12, 20}, drawFirHandle},
        {"back1", {240, 120}, [](QPainter &p) { drawChannelBack(p, QColor()); }},
        {"back_A", {240, 120}, [](QPainter &p) { drawChannelBack(p, QColor(9, 132, 227)); }},
        {"back_B", {240, 120}, [](QPainter &p) { drawChannelBack(p, QColor(214, 48, 49)); }},
        {"back_C", {240, 120}, [](QPainter &p) { drawChannelBack(p, QColor(68, 189, 50)); }},
        {"back_D", {240, 120}, [](QPainter &p) { drawChannelBack(p, QColor(171, 50, 189)); }},
        {"back_1", {240, 120}, [](QPainter &p) { drawChannelBack(p, QColor(229, 168, 75)); }},
        {"back_2", {240, 120}, [](QPainter &p) { drawChannelBack(p, QColor(75, 136, 229)); }},
        {"back_3", {240, 120}, [](QPainter &p) { drawChannelBack(p, QColor(200, 22, 29)); }},
        {"back_4", {240, 120}, [](QPainter &p) { drawChannelBack(p, QColor(103, 192, 43)); }},
        {"back_5", {240, 120}, [](QPainter &p) { drawChannelBack(p, QColor(166, 126, 183)); }},
        {"back_6", {240, 120}, [](QPainter &p) { drawChannelBack(p, QColor(124, 91, 62)); }},
        {"back_7", {240, 120}, [](QPainter &p) { drawChannelBack(p, QColor(84, 118, 137)); }},
        {"back_8", {240, 120}, [](QPainter &p) { drawChannelBack(p, QColor(192, 57, 43)); }},
        {"Peq", {16, 12}, drawSliderScale},
        {"PEQ_DEQ", {22, 12}, [](QPainter &p) { drawBandCap(p, QSizeF(22, 12)); }},
        {"GEQ", {10, 20}, [](QPainter &p) { drawBandCap(p, QSizeF(10, 20)); }},
        {"red", {12, 12}, drawBandDot},
        {"arrow_sans_up", {9, 6}, [](QPainter &p) { drawChevron(p, true); }},
        {"arrow_sans_down", {9, 6}, [](QPainter &p) { drawChevron(p, false); }},
    };
    for (const Image &image : images) {
        for (int scale : {1, 2}) {
            if (!writeImage(dir, image, scale)) {
                err << "cannot write " << image.name << "\n";
                return 1;
            }
        }
    }
    return 0;
}
