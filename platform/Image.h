// The picture control: a control that shows a picture it owns, with a drawing
// surface, position, visibility, enabled state and per-control mouse events.
#pragma once

#include "platform/Canvas.h"
#include "platform/Changes.h"
#include "platform/Events.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TCustomForm;

class TImage : public QWidget, public TPictureSurface {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);
    ~TImage() override;

    // A control created at run time is placed on the form's own surface: above
    // the pictures of the layout, beneath every button bar and text box.
    void SetParent(TCustomForm* form);

    // The place and size in the layout's own pixels, whatever the zoom.
    int Left() const { return Bounds().x(); }
    int Top() const { return Bounds().y(); }
    int Width() const { return Bounds().width(); }
    int Height() const { return Bounds().height(); }
    void SetLeft(int v) { SetBounds(Bounds().translated(v - Left(), 0)); }
    void SetTop(int v) { SetBounds(Bounds().translated(0, v - Top())); }
    void SetWidth(int v) { SetBounds(QRect(Bounds().topLeft(), QSize(v, Height()))); }
    void SetHeight(int v) { SetBounds(QRect(Bounds().topLeft(), QSize(Width(), v))); }
    // Unzoomed, the layout's place is the control's place on the screen.
    QRect Bounds() const { return zoomed ? bounds : geometry(); }
    void SetBounds(const QRect& layout);
    // Puts the control where its place lies on the screen at the zoom now.
    void Place();
    // A point of the control's screen area in the control's layout pixels,
    // and back.
    QPoint LayoutPoint(const QPointF& local) const;
    QPoint ScreenPoint(int X, int Y) const;

    bool Visible() const { return !isHidden(); }
    void SetVisible(bool v) { setVisible(v); }
    void Hide() { hide(); }
    void Show() { show(); }

    // A disabled control is drawn as usual but takes no mouse input: a press
    // goes to whatever visible, enabled control lies beneath.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool v);

    int Tag() const { return tag; }
    void SetTag(int v) { tag = v; }

    bool Stretch() const { return stretch; }
    void SetStretch(bool v);
    // While on, the colour of the picture's bottom-left pixel is not drawn.
    bool Transparent() const { return transparent; }
    void SetTransparent(bool v);

    void BringToFront() { raise(); }
    // The control's place in the stacking order of its surface: 0 the backmost.
    int ZOrder() const;
    // Redraws at once, the place the control left included.
    void Repaint() { repaint(); }

    TCanvas& Canvas() { return canvas; }

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    // Without a handler a control keeps its context menu requests to itself.
    TContextPopupEvent OnContextPopup;

    // The picture, created at the control's size the first time it is needed.
    QImage& Picture() override;
    bool HasPicture() const { return !picture.isNull(); }
    // On screens of high density (device pixel ratio above 1), and at every
    // zoom but 100 %, the picture is kept a second time in device pixels,
    // drawn alongside it by the canvas and shown in its place; null where a
    // layout pixel is one device pixel. When the ratio changes, it is drawn
    // again from the drawings made on it since the picture was last filled
    // whole, where those were only fills and outlines (the empty table);
    // else it is scaled smoothly from what it showed.
    QImage& FinePicture() override;
    // Device pixels per layout pixel: the screen's ratio times the zoom.
    qreal FineRatio() const;
    // Draws on the fine picture, and keeps the drawing to draw again at
    // another ratio; a drawing that covers the whole picture starts afresh.
    void DrawFine(const std::function<void(QImage&)>& drawing, bool wholePicture) override;
    // The fine picture now holds pixels that cannot be drawn again.
    void LoseDrawings() override;
    // Gives the control a picture and, where the screen wants one, its copy
    // in device pixels (at the image's own device pixel ratio).
    void SetPicture(const QImage& logical, const QImage& finer);
    // Called by the canvas after drawing; the screen follows within a frame.
    void PictureChanged(const QRect& area) override;
    // Counts the changes made to the picture through the canvas or
    // SetPicture: equal counts mean the same pixels.
    std::uint64_t PictureVersion() const { return version; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    bool flushChanges();  // false while nobody can see the window
    void updateOpaque();
    void frameEnds();
    void press(QMouseEvent* e, TShiftState extra);
    void place(bool boundsSet);
    void redrawFine(qreal ratio);

    QImage picture;
    QImage fine;   // the picture in device pixels, at a ratio above 1
    QImage keyed;  // the picture shown, with its transparent colour cleared, while Transparent
    QRect bounds;         // while zoomed, in layout pixels, in the parent's layout coordinates
    bool zoomed = false;  // placed on the screen at a zoom
    std::vector<std::function<void(QImage&)>> drawings;  // on the fine picture, since it was last filled whole
    bool redrawable = true;
    TCanvas canvas{*this};
    TChanges dirty;            // changed since last shown
    std::uint64_t version = 0;
    bool unseenChanges = false;  // changed while the player could not see the window
    bool onSurface = false;      // placed on the form's surface of run-time pictures
    int tag = 0;
    bool enabled = true;
    bool stretch = false;
    bool transparent = false;
};
