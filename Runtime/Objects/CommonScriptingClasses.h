#pragma once
// The script classes and methods the engine looks up by name once, when the script manager awakes: one slot
// per entry, null when the entry was not found. The table of entries (assembly, namespace, name, required) is
// the single list both this record and the look-up walk are generated from (CommonScriptingClasses.cpp).
#include "Runtime/Objects/ScriptingTypes.h"

struct CommonScriptingClasses {
    // Classes (required unless marked optional).
    ScriptingClassPtr m_TransilBehaviour;
    ScriptingClassPtr m_Component;
    ScriptingClassPtr m_ScriptableObject;
    ScriptingClassPtr m_Vector2;
    ScriptingClassPtr m_Vector3;
    ScriptingClassPtr m_Vector4;
    ScriptingClassPtr m_Rect;
    ScriptingClassPtr m_RectOffset;
    ScriptingClassPtr m_Quaternion;
    ScriptingClassPtr m_Matrix4x4;
    ScriptingClassPtr m_Bounds;
    ScriptingClassPtr m_Resolution;
    ScriptingClassPtr m_Particle;
    ScriptingClassPtr m_Color;
    ScriptingClassPtr m_Color32;
    ScriptingClassPtr m_Camera;
    ScriptingClassPtr m_RenderTexture;
    ScriptingClassPtr m_LayerMask;
    ScriptingClassPtr m_WaitForSeconds;
    ScriptingClassPtr m_WaitForFixedUpdate;
    ScriptingClassPtr m_WaitForEndOfFrame;
    ScriptingClassPtr m_CharacterInfo;
    ScriptingClassPtr m_Coroutine;
    ScriptingClassPtr m_Object;
    ScriptingClassPtr m_Event;
    ScriptingClassPtr m_SerializeField;
    ScriptingClassPtr m_ISerializationCallbackReceiver;
    ScriptingClassPtr m_GUIStyle;
    ScriptingClassPtr m_TextGenerator;
    ScriptingClassPtr m_AnimationCurve;
    ScriptingClassPtr m_BoneWeight;
    ScriptingClassPtr m_AnimationEvent;
    ScriptingClassPtr m_AssetBundleRequest;
    ScriptingClassPtr m_AsyncOperation;
    ScriptingClassPtr m_ResourceRequest;
    ScriptingClassPtr m_AssetBundleCreateRequest;
    ScriptingClassPtr m_CacheIndex;
    ScriptingClassPtr m_Keyframe;
    ScriptingClassPtr m_AssemblyIsEditorAssembly;
    ScriptingClassPtr m_Gradient;
    ScriptingClassPtr m_GradientColorKey;
    ScriptingClassPtr m_GradientAlphaKey;
    ScriptingClassPtr m_Animator;
    ScriptingClassPtr m_AnimatorStateInfo;
    ScriptingClassPtr m_AnimatorTransitionInfo;
    ScriptingClassPtr m_AnimatorClipInfo;
    ScriptingClassPtr m_SkeletonBone;
    ScriptingClassPtr m_HumanBone;
    ScriptingClassPtr m_SharedBetweenAnimatorsAttribute;
    ScriptingClassPtr m_StateMachineBehaviour;
    ScriptingClassPtr m_UIVertex;
    ScriptingClassPtr m_UICharInfo;
    ScriptingClassPtr m_UILineInfo;
    ScriptingClassPtr m_Display;
    ScriptingClassPtr m_SphericalHarmonicsL2;
    ScriptingClassPtr m_ReflectionProbeBlendInfo;
    ScriptingClassPtr m_GameCenterPlatform;
    ScriptingClassPtr m_GcAchievementData;
    ScriptingClassPtr m_GcAchievementDescriptionData;
    ScriptingClassPtr m_GcScoreData;
    ScriptingClassPtr m_GcUserProfileData;
    ScriptingClassPtr m_System_Object;
    ScriptingClassPtr m_System_String;
    ScriptingClassPtr m_System_Int32;
    ScriptingClassPtr m_System_Single;
    ScriptingClassPtr m_System_Double;
    ScriptingClassPtr m_System_Byte;
    ScriptingClassPtr m_System_IntPtr;
    ScriptingClassPtr m_System_UInt16;
    ScriptingClassPtr m_System_UInt32;
    ScriptingClassPtr m_System_Int16;
    ScriptingClassPtr m_System_Int64;
    ScriptingClassPtr m_System_Boolean;
    ScriptingClassPtr m_System_MulticastDelegate;
    ScriptingClassPtr m_System_DateTime;
    ScriptingClassPtr m_System_Enum;
    ScriptingClassPtr m_System_IEnumerator;
    ScriptingClassPtr m_System_Hashtable;
    ScriptingClassPtr m_System_ArrayList;
    ScriptingClassPtr m_System_IList;
    ScriptingClassPtr m_System_IDictionary;
    ScriptingClassPtr m_RaycastHit;                     // optional
    ScriptingClassPtr m_RaycastHit2D;                   // optional
    ScriptingClassPtr m_AnimationState;                 // optional
    ScriptingClassPtr m_Collider;                       // optional
    ScriptingClassPtr m_WWW;                            // optional
    ScriptingClassPtr m_Mesh;                           // optional
    ScriptingClassPtr m_Collision;                      // optional
    ScriptingClassPtr m_ContactPoint;                   // optional
    ScriptingClassPtr m_ControllerColliderHit;          // optional
    ScriptingClassPtr m_Collision2D;                    // optional
    ScriptingClassPtr m_ContactPoint2D;                 // optional
    ScriptingClassPtr m_ClothSphereColliderPair;        // optional
    ScriptingClassPtr m_RPC;                            // optional
    ScriptingClassPtr m_HostData;                       // optional
    ScriptingClassPtr m_BitStream;                      // optional
    ScriptingClassPtr m_NetworkPlayer;                  // optional
    ScriptingClassPtr m_NetworkViewID;                  // optional
    ScriptingClassPtr m_NetworkMessageInfo;             // optional
    ScriptingClassPtr m_Terrain;                        // optional
    ScriptingClassPtr m_DetailPrototype;                // optional
    ScriptingClassPtr m_TreePrototype;                  // optional
    ScriptingClassPtr m_TreeInstance;                   // optional
    ScriptingClassPtr m_SplatPrototype;                 // optional
    ScriptingClassPtr m_CachedFile;                     // optional
    ScriptingClassPtr m_ImageEffectOpaque;              // optional
    ScriptingClassPtr m_ImageEffectTransformsToLDR;     // optional
    ScriptingClassPtr m_ProceduralPropertyDescription;  // optional
    ScriptingClassPtr m_WebCamDevice;                   // optional
    ScriptingClassPtr m_CommandBuffer;                  // optional
    ScriptingClassPtr m_ADBannerView;                   // optional
    ScriptingClassPtr m_ADInterstitialAd;               // optional
    ScriptingClassPtr m_LocalNotification;              // optional
    ScriptingClassPtr m_RemoteNotification;             // optional
    // Methods (Class.Method).
    ScriptingMethodPtr m_Font_InvokeTextureRebuilt_Internal;
    ScriptingMethodPtr m_ISerializationCallbackReceiver_OnBeforeSerialize;
    ScriptingMethodPtr m_ISerializationCallbackReceiver_OnAfterDeserialize;
    ScriptingMethodPtr m_AttributeHelperEngine_GetRequiredComponents;
    ScriptingMethodPtr m_AttributeHelperEngine_GetParentTypeDisallowingMultipleInclusion;
    ScriptingMethodPtr m_AttributeHelperEngine_CheckIsEditorScript;
    ScriptingMethodPtr m_SetupCoroutine_InvokeMember;
    ScriptingMethodPtr m_SetupCoroutine_InvokeStatic;
    ScriptingMethodPtr m_StackTraceUtility_ExtractStackTrace;
    ScriptingMethodPtr m_StackTraceUtility_ExtractStringFromExceptionInternal;
    ScriptingMethodPtr m_StackTraceUtility_PostprocessStacktrace;
    ScriptingMethodPtr m_StackTraceUtility_SetProjectFolder;
    ScriptingMethodPtr m_Application_CallLogCallback;
    ScriptingMethodPtr m_GUIUtility_BeginGUI;
    ScriptingMethodPtr m_GUIUtility_EndGUI;
    ScriptingMethodPtr m_GUI_CallWindowDelegate;
    ScriptingMethodPtr m_Event_Internal_MakeMasterEventCurrent;
    ScriptingMethodPtr m_SendMouseEvents_DoSendMouseEvents;
    ScriptingMethodPtr m_Display_RecreateDisplayList;
    ScriptingMethodPtr m_Display_FireDisplaysUpdated;
    ScriptingMethodPtr m_Camera_FireOnPreCull;
    ScriptingMethodPtr m_Camera_FireOnPreRender;
    ScriptingMethodPtr m_Camera_FireOnPostRender;
    ScriptingMethodPtr m_IEnumerator_MoveNext;
    ScriptingMethodPtr m_IEnumerator_get_Current;
    ScriptingMethodPtr m_IDisposable_Dispose;
    ScriptingMethodPtr m_ADBannerView_FireBannerWasClicked;           // optional
    ScriptingMethodPtr m_ADBannerView_FireBannerWasLoaded;            // optional
    ScriptingMethodPtr m_ADInterstitialAd_FireInterstitialWasLoaded;  // optional
    // Derived entries: the attribute classes looked up in the engine assembly, the engine assembly's image and
    // the class of one-dimensional float arrays.
    ScriptingClassPtr m_SerializePrivateVariables;
    ScriptingClassPtr m_FormerlySerializedAsAttribute;  // optional
    ScriptingImagePtr m_EngineImage;
    ScriptingClassPtr m_FloatArray;
};

// One entry of the look-up table: where to find it and which slot of the record it fills.
struct CommonScriptingEntry {
    bool isMethod;
    bool required;
    const char* assembly;
    const char* nameSpace;
    const char* name;  // "Class" or "Class.Method"
    size_t offset;     // of the slot in CommonScriptingClasses
};

// The 143 entries in look-up order (the derived entries are not in it).
const CommonScriptingEntry* GetCommonScriptingEntries(size_t& count);
