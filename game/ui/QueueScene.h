#pragma once
// Puts an overlay's scene on the renderer's list of 2D scenes for this frame (nothing without a
// renderer).
#include "core/RefPtr.h"
#include "scene2d/Scene2D.h"

void QueueScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene);
