#pragma once
// The cocostudio module: armatures and their data, and the UI layout reader.

#include "cocostudio/Armature.h"
#include "cocostudio/ArmatureAnimation.h"
#include "cocostudio/ArmatureDataManager.h"
#include "cocostudio/ArmatureDefine.h"
#include "cocostudio/Bone.h"
#include "cocostudio/DataReaderHelper.h"
#include "cocostudio/Datas.h"
#include "cocostudio/GUIReader.h"
#include "cocostudio/DisplayManager.h"
#include "cocostudio/ProcessBase.h"
#include "cocostudio/Skin.h"
#include "cocostudio/Tween.h"
#include "cocostudio/TweenFunction.h"
