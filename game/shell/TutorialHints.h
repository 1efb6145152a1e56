#pragma once
#include "core/Singleton.h"

// Tutorial hints, each shown once.
class TutorialHints : public Ostrel::Singleton<TutorialHints> {};
