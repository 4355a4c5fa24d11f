<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ChannelData</name>
    <message>
        <source>Blue</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Teal</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Infra-Red</source>
        <translation>Infra-Red</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Purple</translation>
    </message>
</context>
<context>
    <name>CompensationComputation</name>
    <message>
        <source>The control chambers of channel %1 show no signal in that channel</source>
        <translation>The control chambers of channel %1 show no signal in that channel</translation>
    </message>
    <message>
        <source>No droplet of the control chambers of channel %1 is below its threshold</source>
        <translation>No droplet of the control chambers of channel %1 is below its threshold</translation>
    </message>
    <message>
        <source>No droplet of the control chambers of channel %1 reaches its threshold</source>
        <translation>No droplet of the control chambers of channel %1 reaches its threshold</translation>
    </message>
</context>
<context>
    <name>DropletData</name>
    <message>
        <source>Chamber </source>
        <translation>Chamber </translation>
    </message>
    <message>
        <source>, droplet </source>
        <translation>, droplet </translation>
    </message>
    <message>
        <source> has no value for channel </source>
        <translation> has no value for channel </translation>
    </message>
    <message>
        <source> has a value for channel </source>
        <translation> has a value for channel </translation>
    </message>
    <message>
        <source>, which the experiment does not have</source>
        <translation>, which the experiment does not have</translation>
    </message>
    <message>
        <source>The compensation matrix covers </source>
        <translation>The compensation matrix covers </translation>
    </message>
    <message>
        <source> channels but the experiment has </source>
        <translation> channels but the experiment has </translation>
    </message>
    <message>
        <source>The exclusion areas are given for </source>
        <translation>The exclusion areas are given for </translation>
    </message>
    <message>
        <source> chambers but the experiment has </source>
        <translation> chambers but the experiment has </translation>
    </message>
    <message>
        <source>No experiment file writer is available</source>
        <translation>No experiment file writer is available</translation>
    </message>
</context>
<context>
    <name>Experiment</name>
    <message>
        <source>Invalid plot set, channel %1 is not used in this experiment</source>
        <translation>Invalid plot set, channel %1 is not used in this experiment</translation>
    </message>
    <message>
        <source>Unable to load lma file, incoherent channels</source>
        <translation>Unable to load lma file, incoherent channels</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetQt::AuditTrailModel</name>
    <message>
        <source>Timestamp</source>
        <translation>Timestamp</translation>
    </message>
    <message>
        <source>User</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Entry</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetQt::ExperimentMvc::ExperimentModel</name>
    <message>
        <source>This population has been defined with a specific set of negative droplets (see Population Editor)</source>
        <translation>This population has been defined with a specific set of negative droplets (see Population Editor)</translation>
    </message>
    <message>
        <source>Total Fragment</source>
        <translation>Total Fragment</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetQt::ExperimentMvc::ExperimentModelColums</name>
    <message>
        <source>Chamber Name</source>
        <translation>Chamber Name</translation>
    </message>
    <message>
        <source>Chip ID</source>
        <translation>Chip ID</translation>
    </message>
    <message>
        <source>Chamber ID</source>
        <translation>Chamber ID</translation>
    </message>
    <message>
        <source>Chip Position</source>
        <translation>Chip Position</translation>
    </message>
    <message>
        <source>Sample name</source>
        <translation>Sample name</translation>
    </message>
    <message>
        <source>Chamber Context</source>
        <translation>Chamber Context</translation>
    </message>
    <message>
        <source>Valid Sample</source>
        <translation>Valid Sample</translation>
    </message>
    <message>
        <source>Invalid Sample</source>
        <translation>Invalid Sample</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Nb Droplets</source>
        <translation>Nb Droplets</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>C_ref stock (cp/uL)</source>
        <translation>C_ref stock (cp/uL)</translation>
    </message>
    <message>
        <source>Dilution</source>
        <translation>Dilution</translation>
    </message>
    <message>
        <source>C (cp/uL)</source>
        <translation>C (cp/uL)</translation>
    </message>
    <message>
        <source>Nb Pos</source>
        <translation>Nb Pos</translation>
    </message>
    <message>
        <source>Nb Neg</source>
        <translation>Nb Neg</translation>
    </message>
    <message>
        <source>Separability Score</source>
        <translation>Separability Score</translation>
    </message>
    <message>
        <source>C_min (cp/uL)</source>
        <translation>C_min (cp/uL)</translation>
    </message>
    <message>
        <source>C_max (cp/uL)</source>
        <translation>C_max (cp/uL)</translation>
    </message>
    <message>
        <source>Relative Uncertainty (CI 95%)</source>
        <translation>Relative Uncertainty (CI 95%)</translation>
    </message>
    <message>
        <source>CN Ref</source>
        <translation>CN Ref</translation>
    </message>
    <message>
        <source>CNV</source>
        <translation>CNV</translation>
    </message>
    <message>
        <source>CNV_min</source>
        <translation>CNV_min</translation>
    </message>
    <message>
        <source>CNV_max</source>
        <translation>CNV_max</translation>
    </message>
    <message>
        <source>Rel. Uncertainty CI 95%</source>
        <translation>Rel. Uncertainty CI 95%</translation>
    </message>
    <message>
        <source>MAF (%)</source>
        <translation>MAF (%)</translation>
    </message>
    <message>
        <source>MAF_min (%)</source>
        <translation>MAF_min (%)</translation>
    </message>
    <message>
        <source>MAF_max (%)</source>
        <translation>MAF_max (%)</translation>
    </message>
    <message>
        <source>GEX</source>
        <translation>GEX</translation>
    </message>
    <message>
        <source>GEX_min</source>
        <translation>GEX_min</translation>
    </message>
    <message>
        <source>GEX_max</source>
        <translation>GEX_max</translation>
    </message>
    <message>
        <source>Rel. Uncertainty CI95%</source>
        <translation>Rel. Uncertainty CI95%</translation>
    </message>
    <message>
        <source>Rel. Abundance (%)</source>
        <translation>Rel. Abundance (%)</translation>
    </message>
    <message>
        <source>Rel. Abundance Min (%)</source>
        <translation>Rel. Abundance Min (%)</translation>
    </message>
    <message>
        <source>Rel. Abundance Max (%)</source>
        <translation>Rel. Abundance Max (%)</translation>
    </message>
    <message>
        <source>Rel. Abundance CI95%</source>
        <translation>Rel. Abundance CI95%</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetQt::ExperimentMvc::TargetListModel</name>
    <message>
        <source>Target</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Reference</translation>
    </message>
    <message>
        <source>Cn Ref</source>
        <translation>Cn Ref</translation>
    </message>
    <message>
        <source>References</source>
        <translation>References</translation>
    </message>
</context>
<context>
    <name>LinkageAnalysisHelper</name>
    <message>
        <source>Intact Fragment</source>
        <translation>Intact Fragment</translation>
    </message>
</context>
<context>
    <name>LmaDocument</name>
    <message>
        <source>The analysis settings cannot be written: %1 is not a finite number.</source>
        <translation>The analysis settings cannot be written: %1 is not a finite number.</translation>
    </message>
    <message>
        <source>a point of the polygon of zone %1</source>
        <translation>a point of the polygon of zone %1</translation>
    </message>
    <message>
        <source>the reference copy number of target %1</source>
        <translation>the reference copy number of target %1</translation>
    </message>
</context>
<context>
    <name>PoolingManager</name>
    <message>
        <source>A pooling can not contain the same chamber twice.</source>
        <translation>A pooling can not contain the same chamber twice.</translation>
    </message>
    <message>
        <source>A chamber can not belong to two poolings.</source>
        <translation>A chamber can not belong to two poolings.</translation>
    </message>
</context>
<context>
    <name>PostProcessor</name>
    <message>
        <source>Post processing target list can not be empty</source>
        <translation>Post processing target list can not be empty</translation>
    </message>
    <message>
        <source>It is not allowed to set the same population as target and reference. Please review the post processing configuration.</source>
        <translation>It is not allowed to set the same population as target and reference. Please review the post processing configuration.</translation>
    </message>
    <message>
        <source>A GEX reference list can not be empty.</source>
        <translation>A GEX reference list can not be empty.</translation>
    </message>
    <message>
        <source>Linkage analysis must contain as least 2 channels</source>
        <translation>Linkage analysis must contain as least 2 channels</translation>
    </message>
    <message>
        <source>A same channel can not appear multiple times in linkage analysis configuration</source>
        <translation>A same channel can not appear multiple times in linkage analysis configuration</translation>
    </message>
    <message>
        <source>Post processing target refers to a population that does not exist. Please review the post processing configuration.</source>
        <translation>Post processing target refers to a population that does not exist. Please review the post processing configuration.</translation>
    </message>
    <message>
        <source>Linkage analysis refers to a channel that the experiment does not have.</source>
        <translation>Linkage analysis refers to a channel that the experiment does not have.</translation>
    </message>
</context>
<context>
    <name>ProtocolUtils</name>
    <message>
        <source>%1°C for %2sec, %3°C/sec</source>
        <translation>%1°C for %2sec, %3°C/sec</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>High</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Blue</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Channel_%1</source>
        <translation>Channel_%1</translation>
    </message>
    <message>
        <source>The exclusion areas do not match the chambers of the experiment.</source>
        <translation>The exclusion areas do not match the chambers of the experiment.</translation>
    </message>
    <message>
        <source>Unable to read the LP950 Data Service signing key file %1.</source>
        <translation>Unable to read the LP950 Data Service signing key file %1.</translation>
    </message>
    <message>
        <source>The in-memory test service (--fake-regulatory) is not available in this build.</source>
        <translation>The in-memory test service (--fake-regulatory) is not available in this build.</translation>
    </message>
    <message>
        <source>The test-automation service (--squish-regulatory) is not available in this build.</source>
        <translation>The test-automation service (--squish-regulatory) is not available in this build.</translation>
    </message>
    <message>
        <source>Unable to read the LP950 Data Service settings file %1.</source>
        <translation>Unable to read the LP950 Data Service settings file %1.</translation>
    </message>
    <message>
        <source>No host address for the LP950 Data Service in %1 file.</source>
        <translation>No host address for the LP950 Data Service in %1 file.</translation>
    </message>
    <message>
        <source>Invalid host address &quot;%1&quot; for the LP950 Data Service in %2 file.</source>
        <translation>Invalid host address &quot;%1&quot; for the LP950 Data Service in %2 file.</translation>
    </message>
    <message>
        <source>Invalid port &quot;%1&quot; for the LP950 Data Service in %2 file.</source>
        <translation>Invalid port &quot;%1&quot; for the LP950 Data Service in %2 file.</translation>
    </message>
    <message>
        <source>No signing key file for the LP950 Data Service in %1 file.</source>
        <translation>No signing key file for the LP950 Data Service in %1 file.</translation>
    </message>
    <message>
        <source>Unable to connect to the lumet® Data Service</source>
        <translation>Unable to connect to the lumet® Data Service</translation>
    </message>
    <message>
        <source>Cannot add an experiment from a different scanner.</source>
        <translation>Cannot add an experiment from a different scanner.</translation>
    </message>
    <message>
        <source>Cannot add an experiment with different chips.</source>
        <translation>Cannot add an experiment with different chips.</translation>
    </message>
    <message>
        <source>Cannot add an experiment with a different mix.</source>
        <translation>Cannot add an experiment with a different mix.</translation>
    </message>
    <message>
        <source>Cannot add an experiment with the same chip.</source>
        <translation>Cannot add an experiment with the same chip.</translation>
    </message>
    <message>
        <source>Cannot add an experiment with different channels.</source>
        <translation>Cannot add an experiment with different channels.</translation>
    </message>
    <message>
        <source>Impossible to perform a linkage analysis when using polygons, please review the zoning parameters.</source>
        <translation>Impossible to perform a linkage analysis when using polygons, please review the zoning parameters.</translation>
    </message>
    <message>
        <source>The LP950 Data Service signing key file %1 is open to every account of this computer. Remove the permissions of the others, for example with: chmod o-rwx %1</source>
        <translation>The LP950 Data Service signing key file %1 is open to every account of this computer. Remove the permissions of the others, for example with: chmod o-rwx %1</translation>
    </message>
    <message>
        <source>The host &quot;%1&quot; in %2 (setting &quot;host&quot; of the group [Network]) is refused: the LP950 Data Service is reached with https, or with http only on this computer (localhost, 127.0.0.0/8 or ::1).</source>
        <translation>The host &quot;%1&quot; in %2 (setting &quot;host&quot; of the group [Network]) is refused: the LP950 Data Service is reached with https, or with http only on this computer (localhost, 127.0.0.0/8 or ::1).</translation>
    </message>
    <message>
        <source>Invalid time-out &quot;%1&quot; for the setting &quot;%2&quot; of the LP950 Data Service in %3 file: give whole seconds from 1 to %4.</source>
        <translation>Invalid time-out &quot;%1&quot; for the setting &quot;%2&quot; of the LP950 Data Service in %3 file: give whole seconds from 1 to %4.</translation>
    </message>
    <message>
        <source>The host &quot;%1&quot; in %2 (setting &quot;host&quot; of the group [Network]) has no scheme: write it with https://, or with http:// for a service on this computer (localhost, 127.0.0.0/8 or ::1).</source>
        <translation>The host &quot;%1&quot; in %2 (setting &quot;host&quot; of the group [Network]) has no scheme: write it with https://, or with http:// for a service on this computer (localhost, 127.0.0.0/8 or ::1).</translation>
    </message>
</context>
<context>
    <name>ReaderExperiment</name>
    <message>
        <source>Invalid sample type index %1</source>
        <translation>Invalid sample type index %1</translation>
    </message>
    <message>
        <source>The reader experiment has no holder %1</source>
        <translation>The reader experiment has no holder %1</translation>
    </message>
    <message>
        <source>A chip holder has no chip position %1</source>
        <translation>A chip holder has no chip position %1</translation>
    </message>
    <message>
        <source>A chip of the reader experiment has no chamber %1</source>
        <translation>A chip of the reader experiment has no chamber %1</translation>
    </message>
    <message>
        <source>The reader experiment has no channel %1</source>
        <translation>The reader experiment has no channel %1</translation>
    </message>
</context>
<context>
    <name>TWInfos</name>
    <message>
        <source>The %1 software is the data analysis application of the&#xa0;%2.&lt;br&gt;%1 software is used to analyze data from the images acquired using the LP950 instrument&lt;br&gt; and the %3 software, and to calculate the absolute concentrations of targeted nucleic acids.&lt;br&gt;%1 software is intended for use by laboratory personnel trained in the techniques of Vessim Digital PCR®&lt;br&gt;%1 software is intended to be used only with %2.&lt;br&gt;</source>
        <translation>The %1 software is the data analysis application of the&#xa0;%2.&lt;br&gt;%1 software is used to analyze data from the images acquired using the LP950 instrument&lt;br&gt; and the %3 software, and to calculate the absolute concentrations of targeted nucleic acids.&lt;br&gt;%1 software is intended for use by laboratory personnel trained in the techniques of Vessim Digital PCR®&lt;br&gt;%1 software is intended to be used only with %2.&lt;br&gt;</translation>
    </message>
    <message>
        <source>For Research Use Only. Not for use in diagnostic procedures.&lt;br&gt;</source>
        <translation>For Research Use Only. Not for use in diagnostic procedures.&lt;br&gt;</translation>
    </message>
</context>
<context>
    <name>ZoneModel</name>
    <message>
        <source>Visible</source>
        <translation>Visible</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Positive</source>
        <translation>Positive</translation>
    </message>
    <message>
        <source>Negative</source>
        <translation>Negative</translation>
    </message>
</context>
</TS>
