/*
 * Defines the engine's messages as global objects whose constructors append them to the identifier
 * list before main runs. Each definition gives the name, the option bits, the parameter type and,
 * where that type is too vague for scripts, a script class name. Records keep the string pointers
 * without copying, which works because the names are literals. Every messageID starts at -1, so an
 * index is usable only after the numbering.
 */
#include "Runtime/Objects/MessageIdentifiers.h"

// One translation unit: C++ constructs these in definition order, which is the identifier list's order.
MessageIdentifier kOnTriggerEnter("OnTriggerEnter", kMessageSendToScripts, 56);  // Collider
// The third argument is a class ID, so a sender fills the data with SetPointer(56, collider) and a
// handler reads it back with GetObject.
MessageIdentifier kOnTriggerExit("OnTriggerExit", kMessageSendToScripts, 56);    // Collider
MessageIdentifier kOnTriggerStay("OnTriggerStay", kMessageSendToScripts, 56);    // Collider
// The value is a pointer to a collision record, not an engine object, so GetObject must not be
// used on it.
MessageIdentifier kOnCollisionEnter("OnCollisionEnter", kMessageSendToScripts, kMessageParameterCollision);
MessageIdentifier kOnCollisionExit("OnCollisionExit", kMessageSendToScripts, kMessageParameterCollision);
MessageIdentifier kOnCollisionStay("OnCollisionStay", kMessageSendToScripts, kMessageParameterCollision);
// The 2D record has its own type, 100007 against 100004, which is what tells a receiver which
// physics module can convert the pointer.
MessageIdentifier kOnCollisionEnter2D("OnCollisionEnter2D", kMessageSendToScripts, kMessageParameterCollision2D);
MessageIdentifier kOnCollisionExit2D("OnCollisionExit2D", kMessageSendToScripts, kMessageParameterCollision2D);
MessageIdentifier kOnCollisionStay2D("OnCollisionStay2D", kMessageSendToScripts, kMessageParameterCollision2D);
// The 2D triggers pass class 53, not 56: the two collider classes are distinct and the pointer is
// cast without a check.
MessageIdentifier kOnTriggerEnter2D("OnTriggerEnter2D", kMessageSendToScripts, 53);  // Collider2D
MessageIdentifier kOnTriggerExit2D("OnTriggerExit2D", kMessageSendToScripts, 53);    // Collider2D
MessageIdentifier kOnTriggerStay2D("OnTriggerStay2D", kMessageSendToScripts, 53);    // Collider2D
// The float's bits fill the first four bytes of the value, so it must be read with GetFloat;
// GetInt on a stored 1.0f would return 1065353216.
MessageIdentifier kOnJointBreak("OnJointBreak", kMessageSendToScripts, kMessageParameterFloat);
// Options of 0 leave out kMessageSendToScripts, so the default handler of script behaviours does
// not get this message; a class needs a handler of its own.
MessageIdentifier kOnTransformChanged("OnTransformChanged", 0, kMessageParameterInt);
MessageIdentifier kOnBeforeTransformParentChanged("OnBeforeTransformParentChanged", kMessageSendToScripts,
                                                  kMessageParameterNone);
MessageIdentifier kOnTransformParentChanged("OnTransformParentChanged", kMessageSendToScripts, kMessageParameterNone);
MessageIdentifier kOnTransformChildrenChanged("OnTransformChildrenChanged", kMessageSendToScripts,
                                              kMessageParameterNone);
// This 1 is a class ID, although it equals kMessageSendToScripts. Options come before the
// parameter type and both are SInt32, so the compiler accepts them in either order.
MessageIdentifier kOnParticleCollision("OnParticleCollision", kMessageSendToScripts, 1);  // GameObject
MessageIdentifier kOnDidModifyMeshValidity("OnDidModifyMeshValidity", 0, kMessageParameterNone);
// Order matters here: with the two numbers exchanged, options of 43 (32 + 8 + 2 + 1) would set
// both kMessageSendToScripts and kMessageNeverNumbered.
MessageIdentifier kOnDidModifyMeshDelete("OnDidModifyMeshDelete", 0, 43);  // Mesh
MessageIdentifier kOnDidModifyMeshBounds("OnDidModifyMeshBounds", 0, kMessageParameterNone);
MessageIdentifier kOnDidModifyMesh("OnDidModifyMesh", 0, kMessageParameterNone);
MessageIdentifier kOnLayersChanged("OnLayersChanged", 0, kMessageParameterNone);
// Stays in the identifier list, but its messageID remains -1, so it must not be used as a handler
// table index. Code walking the list has to test this bit itself.
MessageIdentifier kOnDestroyedComponent("OnDestroyedComponent", kMessageNeverNumbered, kMessageParameterNone);
// The 2 is the class ID of Component in the parameter position, not kMessageNeverNumbered, which
// has the same value; this message is numbered as usual.
MessageIdentifier kOnDidAddComponent("OnDidAddComponent", 0, 2);        // Component
MessageIdentifier kOnDidRemoveComponent("OnDidRemoveComponent", 0, 2);  // Component
MessageIdentifier kOnBecameVisible("OnBecameVisible", kMessageSendToScripts, kMessageParameterNone);
MessageIdentifier kOnBecameInvisible("OnBecameInvisible", kMessageSendToScripts, kMessageParameterNone);
// The combined options are 1 | 4 = 5: scripts receive the message, but disabled behaviours are
// passed over. The camera and animator messages below that use the same pair follow the same rule.
MessageIdentifier kOnWillRenderObject("OnWillRenderObject", kMessageSendToScripts | kMessageNotForDisabledScripts,
                                      kMessageParameterNone);
MessageIdentifier kOnPreCull("OnPreCull", kMessageSendToScripts | kMessageNotForDisabledScripts, kMessageParameterNone);
MessageIdentifier kOnPostRender("OnPostRender", kMessageSendToScripts | kMessageNotForDisabledScripts,
                                kMessageParameterNone);
MessageIdentifier kOnPreRender("OnPreRender", kMessageSendToScripts | kMessageNotForDisabledScripts,
                               kMessageParameterNone);
// The argument travels in MessageData::scriptObject. SetScriptObject stores null in the 8-byte
// value, so GetPointer returns null for this message.
MessageIdentifier kOnControllerColliderHit("OnControllerColliderHit", kMessageSendToScripts,
                                           kMessageParameterScriptObject);
MessageIdentifier kOnAnimatorMove("OnAnimatorMove", kMessageSendToScripts | kMessageNotForDisabledScripts,
                                  kMessageParameterNone);
// Root motion data is for native handlers, hence no script bit here, unlike kOnAnimatorMove, which
// reaches scripts but carries no argument.
MessageIdentifier kOnAnimatorMoveBuiltin("OnAnimatorMoveBuiltin", 0, kMessageParameterRootMotion);
MessageIdentifier kOnAnimatorIK("OnAnimatorIK", kMessageSendToScripts | kMessageNotForDisabledScripts,
                                kMessageParameterInt);
MessageIdentifier kForceRecreateCollider("ForceRecreateCollider", 0, kMessageParameterNone);
// The value is a plain int32, and the class name says which script type it stands for. Without a
// name, as for kOnAnimatorIK, scriptParameterClassName is null and the parameter type alone
// describes the argument.
MessageIdentifier kOnServerInitialized("OnServerInitialized", kMessageSendToScripts, kMessageParameterInt,
                                       "NetworkPlayer");
MessageIdentifier kOnPlayerConnected("OnPlayerConnected", kMessageSendToScripts, kMessageParameterInt, "NetworkPlayer");
MessageIdentifier kOnConnectedToServer("OnConnectedToServer", kMessageSendToScripts, kMessageParameterNone);
MessageIdentifier kOnPlayerDisconnected("OnPlayerDisconnected", kMessageSendToScripts, kMessageParameterInt,
                                        "NetworkPlayer");
MessageIdentifier kOnDisconnectedFromServer("OnDisconnectedFromServer", kMessageSendToScripts, kMessageParameterInt,
                                            "NetworkDisconnection");
MessageIdentifier kOnFailedToConnect("OnFailedToConnect", kMessageSendToScripts, kMessageParameterInt,
                                     "NetworkConnectionError");
MessageIdentifier kOnFailedToConnectToMasterServer("OnFailedToConnectToMasterServer", kMessageSendToScripts,
                                                   kMessageParameterInt, "NetworkConnectionError");
MessageIdentifier kOnDisconnectedFromMasterServer("OnDisconnectedFromMasterServer", kMessageSendToScripts,
                                                  kMessageParameterInt, "NetworkDisconnection");
MessageIdentifier kOnMasterServerEvent("OnMasterServerEvent", kMessageSendToScripts, kMessageParameterInt,
                                       "MasterServerEvent");
MessageIdentifier kOnLevelWasLoaded("OnLevelWasLoaded", kMessageSendToScripts, kMessageParameterInt);
// SetBool stores an int32 of 0 or 1 under type 100001, so the type still differs from that of an
// integer message. GetBool treats any nonzero value as true.
MessageIdentifier kOnApplicationPause("OnApplicationPause", kMessageSendToScripts, kMessageParameterBool);
MessageIdentifier kOnApplicationFocus("OnApplicationFocus", kMessageSendToScripts, kMessageParameterBool);
MessageIdentifier kOnApplicationQuit("OnApplicationQuit", kMessageSendToScripts, kMessageParameterNone);
MessageIdentifier kOnTerrainChanged("OnTerrainChanged", kMessageSendToScripts, kMessageParameterInt,
                                    "TerrainChangedFlags");
MessageIdentifier kOnDidModifyAnimatorController("OnDidModifyAnimatorController", 0, kMessageParameterNone);
MessageIdentifier kOnDidModifyMotion("OnDidModifyMotion", 0, kMessageParameterNone);
// MessageData holds only the address of the three floats, so they must outlive the send.
MessageIdentifier kOnDidVelocityChange("OnDidVelocityChange", kMessageNotForDisabledScripts, kMessageParameterVelocity);
MessageIdentifier kOnDidModifyAvatar("OnDidModifyAvatar", 0, kMessageParameterNone);
MessageIdentifier kOnRectTransformRemoved("OnRectTransformRemoved", kMessageSendToScripts, kMessageParameterNone);
MessageIdentifier kOnDidModifyAudioMixer("OnDidModifyAudioMixer", 0, kMessageParameterNone);
// Types 100008 and 100009 have no setter of their own in MessageData. The mute, solo and bypass
// messages share the toggle type, so a receiver tells them apart by message, not by type.
MessageIdentifier kOnChangeAudioMixerFloat("OnChangeAudioMixerFloat", 0, kMessageParameterAudioMixerFloat);
MessageIdentifier kOnChangeAudioMixerMute("OnChangeAudioMixerMute", 0, kMessageParameterAudioMixerToggle);
MessageIdentifier kOnChangeAudioMixerSolo("OnChangeAudioMixerSolo", 0, kMessageParameterAudioMixerToggle);
MessageIdentifier kOnChangeAudioMixerBypassGroupEffects("OnChangeAudioMixerBypassGroupEffects", 0,
                                                        kMessageParameterAudioMixerToggle);
MessageIdentifier kOnChangeAudioMixerBypassSingleEffect("OnChangeAudioMixerBypassSingleEffect", 0,
                                                        kMessageParameterAudioMixerToggle);
MessageIdentifier kOnRectTransformDimensionsChange("OnRectTransformDimensionsChange", kMessageSendToScripts,
                                                   kMessageParameterNone);
MessageIdentifier kOnMovieEvent("OnMovieEvent", kMessageSendToScripts, kMessageParameterInt);
MessageIdentifier kOnCanvasGroupChanged("OnCanvasGroupChanged", kMessageSendToScripts, kMessageParameterNone);
MessageIdentifier kOnDidApplyAnimationProperties("OnDidApplyAnimationProperties", kMessageSendToScripts,
                                                 kMessageParameterNone);
// Last of this unit's identifiers in the list. Identifiers defined in other units may stand before
// or after the whole group, since C++ does not fix the construction order between units.
MessageIdentifier kOnCanvasHierarchyChanged("OnCanvasHierarchyChanged", 0, kMessageParameterNone);
