#include "engine/exec/properties/object/standard_properties.h"

std::string_view VxStandardPropertyKeys(VxObjectType type)
{
    switch (type) {
    case VxObjectType::Stack:
        return "altId alwaysBuffer backColor backPattern behavior blendLevel borderColor borderPattern bottomColor "
               "bottomPattern cantAbort cantDelete cantModify decorations destroyStack destroyWindow dynamicPaths "
               "editMenus externals fileName focusColor focusPattern foreColor forePattern formatForPrinting "
               "fullscreen fullscreenmode hcAddressing hiliteColor hilitePattern icon iconic id linkColor "
               "linkHiliteColor linkVisitedColor liveResizing maxHeight maxWidth menubar metal minHeight minWidth "
               "name rect resizable scalefactor shadow shadowColor shadowPattern shadowOffset showInvisibles "
               "startUpIconic style stackFiles systemWindow textFont textSize textStyle title topColor topPattern "
               "underlineLinks visible windowManagerPlace windowShape ";
    case VxObjectType::AudioClip: return "altID id name playLoudness ";
    case VxObjectType::VideoClip: return "altID dontRefresh frameRate id name playLoudness scale ";
    case VxObjectType::Card:
        return "altId backColor backPattern behavior borderColor borderPattern borderWidth bottomColor bottomPattern "
               "blendLevel cantDelete defaultButton dontSearch focusColor focusPattern foreColor forePattern "
               "hiliteColor hilitePattern id ink layer mark name shadowColor shadowPattern shadowOffset showBorder "
               "textFont textSize textStyle threeD topColor topPattern ";
    case VxObjectType::Group:
        return "altId backColor backPattern backgroundBehavior behavior blendLevel borderColor borderPattern "
               "borderWidth bottomColor bottomPattern boundingRect cantDelete cantSelect colorOverlay disabled "
               "dontSearch dropShadow focusColor focusPattern foreColor forePattern hiliteColor hilitedButton "
               "hilitePattern hScroll hScrollbar id ink innerGlow innerShadow layer layerMode lockLoc margins name "
               "outerGlow opaque radioBehavior rect selectGroupedControls scrollbarWidth shadowColor shadowPattern "
               "shadowOffset sharedBehavior showBorder showFocusBorder showName tabGroupBehavior textFont textSize "
               "textStyle threeD topColor topPattern traversalOn unboundedHScroll unboundedVScroll label toolTip "
               "visible vScroll vScrollbar ";
    case VxObjectType::Button:
        return "accelKey accelMods accelText altId armed armedIcon armBorder armFill autoArm autoHilite backColor "
               "backPattern behavior blendLevel borderColor borderPattern borderWidth bottomColor bottomPattern "
               "cantSelect colorOverlay default disabled disabledIcon dropShadow family focusColor focusPattern "
               "foreColor forePattern hilited hiliteBorder hiliteColor hiliteFill hiliteIcon hilitePattern hoverIcon "
               "icon iconGravity id ink innerGlow innerShadow label labelWidth layer layerMode lockLoc margins "
               "menuHistory menuLines menuMouseButton menuMode menuName mnemonic name outerGlow opaque rect shadow "
               "shadowColor shadowOffset shadowPattern sharedHilite showBorder showFocusBorder showHilite showIcon "
               "showName style textAlign textFont textSize textStyle threeD titleWidth topColor topPattern "
               "traversalOn text toolTip visible visitedIcon ";
    case VxObjectType::Scrollbar:
        return "altId backColor backPattern behavior blendLevel borderColor borderPattern borderWidth bottomColor "
               "bottomPattern cantSelect colorOverlay disabled dropShadow endValue focusColor focusPattern foreColor "
               "forePattern hiliteColor hilitePattern id ink innerGlow innerShadow layer layerMode lineInc lockLoc "
               "name numberFormat outerGlow opaque pageInc rect shadowColor shadowPattern shadowOffset showBorder "
               "showFocusBorder showValue startValue style textFont textSize textStyle threeD thumbPosition toolTip "
               "topColor topPattern traversalOn visible thumbSize ";
    case VxObjectType::Player:
        return "altId alwaysBuffer backColor backPattern behavior blendLevel borderColor borderPattern borderWidth "
               "bottomColor bottomPattern callbacks cantSelect colorOverlay disabled dropShadow endTime fileName "
               "focusColor focusPattern foreColor forePattern hiliteColor hilitePattern id ink innerGlow innerShadow "
               "layer layerMode lockLoc looping name outerGlow opaque playRate playSelection rect shadowColor "
               "shadowPattern shadowOffset showBadge showBorder showController showFocusBorder showSelection "
               "startTime textFont textSize textStyle threeD toolTip topColor topPattern traversalOn visible ";
    case VxObjectType::Image:
        return "altId angle alwaysBuffer backColor backPattern behavior blendLevel borderColor borderPattern "
               "borderWidth bottomColor bottomPattern cantSelect centerRect colorOverlay constantMask currentFrame "
               "disabled dontDither dropShadow fileName focusColor focusPattern foreColor forePattern hiliteColor "
               "hilitePattern hotSpot id ink innerGlow innerShadow layer layerMode lockLoc name outerGlow opaque "
               "palindromeFrames rect repeatCount resizeQuality shadowColor shadowPattern shadowOffset showBorder "
               "showFocusBorder text threeD topColor topPattern traversalOn toolTip visible xHot yHot ";
    case VxObjectType::Graphic:
        return "altId angle antialiased arcAngle arrowSize backColor backPattern behavior blendLevel borderColor "
               "borderPattern borderWidth bottomColor bottomPattern cantSelect colorOverlay dashes disabled "
               "dontResize dropShadow endArrow filled focusColor focusPattern foreColor forePattern hiliteColor "
               "hilitePattern id ink innerGlow innerShadow label layer layerMode lineSize lockLoc margins "
               "markerDrawn markerFilled markerPoints name points polySides outerGlow opaque rect roundEnds "
               "roundRadius shadowColor shadowPattern shadowOffset showBorder showFocusBorder showName startArrow "
               "style textFont textSize textStyle threeD topColor topPattern traversalOn toolTip visible "
               "markerLineSize startAngle fillRule fillGradient strokeGradient editMode capStyle joinStyle "
               "miterLimit ";
    case VxObjectType::Eps:
        return "altId backColor backPattern behavior blendLevel borderColor borderPattern borderWidth bottomColor "
               "bottomPattern boundingBox cantSelect currentPage disabled focusColor focusPattern foreColor "
               "forePattern hiliteColor hilitePattern id ink layer lockLoc name opaque pageCount postScript prolog "
               "rect retainImage retainPostScript scale scaleIndependently shadowColor shadowPattern showBorder "
               "showFocusBorder threeD toolTip topColor topPattern traversalOn visible xExtent xOffset xScale "
               "yExtent yOffset yScale ";
    case VxObjectType::ColorPalette: return "name id selectedColor rect ";
    case VxObjectType::Field:
        return "altId autoHilite autoTab backColor backPattern behavior blendLevel borderColor borderPattern "
               "borderWidth bottomColor bottomPattern cantSelect colorOverlay cursorMovement disabled dontSearch "
               "dontWrap dropShadow firstIndent fixedLineHeight focusColor focusPattern foreColor forePattern hGrid "
               "hiliteColor hilitedLines hilitePattern hScroll hScrollbar htmlText id ink innerGlow innerShadow "
               "layer layerMode listBehavior lockLoc lockText margins multipleHilites name noncontiguousHilites "
               "outerGlow opaque rect scrollbarWidth shadow shadowColor shadowOffset shadowPattern sharedText "
               "showBorder showFocusBorder showLines style tabStops textAlign textDirection textFont textHeight "
               "textSize textStyle threeD threeDHilite toggleHilites topColor topPattern toolTip traversalOn vGrid "
               "visible vScroll vScrollbar ";
    default: return {};
    }
}
