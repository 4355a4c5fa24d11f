<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ChannelData</name>
    <message>
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>蓝绿色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄色</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>Infra-Red</source>
        <translation>红外</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>紫色</translation>
    </message>
</context>
<context>
    <name>CompensationComputation</name>
    <message>
        <source>The control chambers of channel %1 show no signal in that channel</source>
        <translation>通道 %1 的对照腔室在该通道中没有信号</translation>
    </message>
    <message>
        <source>No droplet of the control chambers of channel %1 is below its threshold</source>
        <translation>通道 %1 的对照腔室中没有低于其阈值的微滴</translation>
    </message>
    <message>
        <source>No droplet of the control chambers of channel %1 reaches its threshold</source>
        <translation>通道 %1 的对照腔室中没有达到其阈值的微滴</translation>
    </message>
</context>
<context>
    <name>DropletData</name>
    <message>
        <source>Chamber </source>
        <translation>腔室 </translation>
    </message>
    <message>
        <source>, droplet </source>
        <translation>，微滴 </translation>
    </message>
    <message>
        <source> has no value for channel </source>
        <translation> 缺少通道的值：</translation>
    </message>
    <message>
        <source> has a value for channel </source>
        <translation> 含有通道的值：</translation>
    </message>
    <message>
        <source>, which the experiment does not have</source>
        <translation>，而实验中没有该通道</translation>
    </message>
    <message>
        <source>The compensation matrix covers </source>
        <translation>补偿矩阵覆盖 </translation>
    </message>
    <message>
        <source> channels but the experiment has </source>
        <translation> 个通道，但实验有 </translation>
    </message>
    <message>
        <source>The exclusion areas are given for </source>
        <translation>排除区域针对 </translation>
    </message>
    <message>
        <source> chambers but the experiment has </source>
        <translation> 个腔室，但实验有 </translation>
    </message>
    <message>
        <source>No experiment file writer is available</source>
        <translation>没有可用的实验文件写入器</translation>
    </message>
</context>
<context>
    <name>Experiment</name>
    <message>
        <source>Invalid plot set, channel %1 is not used in this experiment</source>
        <translation>图表集无效，此实验未使用通道 %1</translation>
    </message>
    <message>
        <source>Unable to load lma file, incoherent channels</source>
        <translation>无法加载 lma 文件，通道不一致</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetQt::AuditTrailModel</name>
    <message>
        <source>Timestamp</source>
        <translation>时间戳</translation>
    </message>
    <message>
        <source>User</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>条目</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetQt::ExperimentMvc::ExperimentModel</name>
    <message>
        <source>This population has been defined with a specific set of negative droplets (see Population Editor)</source>
        <translation>此群体使用特定的阴性微滴集合定义（见群体编辑器）</translation>
    </message>
    <message>
        <source>Total Fragment</source>
        <translation>总片段</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetQt::ExperimentMvc::ExperimentModelColums</name>
    <message>
        <source>Chamber Name</source>
        <translation>腔室名称</translation>
    </message>
    <message>
        <source>Chip ID</source>
        <translation>芯片 ID</translation>
    </message>
    <message>
        <source>Chamber ID</source>
        <translation>腔室 ID</translation>
    </message>
    <message>
        <source>Chip Position</source>
        <translation>芯片位置</translation>
    </message>
    <message>
        <source>Sample name</source>
        <translation>样本名称</translation>
    </message>
    <message>
        <source>Chamber Context</source>
        <translation>腔室背景</translation>
    </message>
    <message>
        <source>Valid Sample</source>
        <translation>有效样本</translation>
    </message>
    <message>
        <source>Invalid Sample</source>
        <translation>无效样本</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>方案</translation>
    </message>
    <message>
        <source>Nb Droplets</source>
        <translation>微滴数</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>C_ref stock (cp/uL)</source>
        <translation>C_ref 原液 (拷贝/µL)</translation>
    </message>
    <message>
        <source>Dilution</source>
        <translation>稀释度</translation>
    </message>
    <message>
        <source>C (cp/uL)</source>
        <translation>C (拷贝/µL)</translation>
    </message>
    <message>
        <source>Nb Pos</source>
        <translation>阳性数</translation>
    </message>
    <message>
        <source>Nb Neg</source>
        <translation>阴性数</translation>
    </message>
    <message>
        <source>Separability Score</source>
        <translation>可分离性评分</translation>
    </message>
    <message>
        <source>C_min (cp/uL)</source>
        <translation>C_min (拷贝/µL)</translation>
    </message>
    <message>
        <source>C_max (cp/uL)</source>
        <translation>C_max (拷贝/µL)</translation>
    </message>
    <message>
        <source>Relative Uncertainty (CI 95%)</source>
        <translation>相对不确定度 (95% 置信区间)</translation>
    </message>
    <message>
        <source>CN Ref</source>
        <translation>参照拷贝数</translation>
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
        <translation>相对不确定度 95% 置信区间</translation>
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
        <translation>相对不确定度 95% 置信区间</translation>
    </message>
    <message>
        <source>Rel. Abundance (%)</source>
        <translation>相对丰度 (%)</translation>
    </message>
    <message>
        <source>Rel. Abundance Min (%)</source>
        <translation>相对丰度最小值 (%)</translation>
    </message>
    <message>
        <source>Rel. Abundance Max (%)</source>
        <translation>相对丰度最大值 (%)</translation>
    </message>
    <message>
        <source>Rel. Abundance CI95%</source>
        <translation>相对丰度 95% 置信区间</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetQt::ExperimentMvc::TargetListModel</name>
    <message>
        <source>Target</source>
        <translation>靶标</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>参照</translation>
    </message>
    <message>
        <source>Cn Ref</source>
        <translation>参照CN</translation>
    </message>
    <message>
        <source>References</source>
        <translation>参照</translation>
    </message>
</context>
<context>
    <name>LinkageAnalysisHelper</name>
    <message>
        <source>Intact Fragment</source>
        <translation>完整片段</translation>
    </message>
</context>
<context>
    <name>LmaDocument</name>
    <message>
        <source>The analysis settings cannot be written: %1 is not a finite number.</source>
        <translation>无法写入分析设置：%1 不是有限数值。</translation>
    </message>
    <message>
        <source>a point of the polygon of zone %1</source>
        <translation>区域 %1 的多边形中的一个点</translation>
    </message>
    <message>
        <source>the reference copy number of target %1</source>
        <translation>靶标 %1 的参照拷贝数</translation>
    </message>
</context>
<context>
    <name>PoolingManager</name>
    <message>
        <source>A pooling can not contain the same chamber twice.</source>
        <translation>一个合并组不能包含同一腔室两次。</translation>
    </message>
    <message>
        <source>A chamber can not belong to two poolings.</source>
        <translation>一个腔室不能属于两个合并组。</translation>
    </message>
</context>
<context>
    <name>PostProcessor</name>
    <message>
        <source>Post processing target list can not be empty</source>
        <translation>后处理靶标列表不能为空</translation>
    </message>
    <message>
        <source>It is not allowed to set the same population as target and reference. Please review the post processing configuration.</source>
        <translation>不允许将同一群体同时设为靶标和参照。请检查后处理配置。</translation>
    </message>
    <message>
        <source>A GEX reference list can not be empty.</source>
        <translation>GEX 参照列表不能为空。</translation>
    </message>
    <message>
        <source>Linkage analysis must contain as least 2 channels</source>
        <translation>连锁分析至少需要包含 2 个通道</translation>
    </message>
    <message>
        <source>A same channel can not appear multiple times in linkage analysis configuration</source>
        <translation>连锁分析配置中同一通道不能出现多次</translation>
    </message>
    <message>
        <source>Post processing target refers to a population that does not exist. Please review the post processing configuration.</source>
        <translation>后处理靶标引用了不存在的群体。请检查后处理配置。</translation>
    </message>
    <message>
        <source>Linkage analysis refers to a channel that the experiment does not have.</source>
        <translation>连锁分析引用了实验中不存在的通道。</translation>
    </message>
</context>
<context>
    <name>ProtocolUtils</name>
    <message>
        <source>%1°C for %2sec, %3°C/sec</source>
        <translation>%1°C 保持 %2 秒，%3°C/秒</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>低</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>Channel_%1</source>
        <translation>通道_%1</translation>
    </message>
    <message>
        <source>The exclusion areas do not match the chambers of the experiment.</source>
        <translation>排除区域与实验的腔室不匹配。</translation>
    </message>
    <message>
        <source>Unable to read the LP950 Data Service signing key file %1.</source>
        <translation>无法读取 LP950 数据服务签名密钥文件 %1。</translation>
    </message>
    <message>
        <source>The in-memory test service (--fake-regulatory) is not available in this build.</source>
        <translation>此版本不提供内存测试服务 (--fake-regulatory)。</translation>
    </message>
    <message>
        <source>The test-automation service (--squish-regulatory) is not available in this build.</source>
        <translation>此版本不提供测试自动化服务 (--squish-regulatory)。</translation>
    </message>
    <message>
        <source>Unable to read the LP950 Data Service settings file %1.</source>
        <translation>无法读取 LP950 数据服务设置文件 %1。</translation>
    </message>
    <message>
        <source>No host address for the LP950 Data Service in %1 file.</source>
        <translation>%1 文件中没有 LP950 数据服务的主机地址。</translation>
    </message>
    <message>
        <source>Invalid host address &quot;%1&quot; for the LP950 Data Service in %2 file.</source>
        <translation>%2 文件中 LP950 数据服务的主机地址“%1”无效。</translation>
    </message>
    <message>
        <source>Invalid port &quot;%1&quot; for the LP950 Data Service in %2 file.</source>
        <translation>%2 文件中 LP950 数据服务的端口“%1”无效。</translation>
    </message>
    <message>
        <source>No signing key file for the LP950 Data Service in %1 file.</source>
        <translation>%1 文件中没有 LP950 数据服务的签名密钥文件。</translation>
    </message>
    <message>
        <source>Unable to connect to the lumet® Data Service</source>
        <translation>无法连接到 lumet® 数据服务</translation>
    </message>
    <message>
        <source>Cannot add an experiment from a different scanner.</source>
        <translation>无法添加来自不同扫描仪的实验。</translation>
    </message>
    <message>
        <source>Cannot add an experiment with different chips.</source>
        <translation>无法添加芯片不同的实验。</translation>
    </message>
    <message>
        <source>Cannot add an experiment with a different mix.</source>
        <translation>无法添加混合液不同的实验。</translation>
    </message>
    <message>
        <source>Cannot add an experiment with the same chip.</source>
        <translation>无法添加芯片相同的实验。</translation>
    </message>
    <message>
        <source>Cannot add an experiment with different channels.</source>
        <translation>无法添加通道不同的实验。</translation>
    </message>
    <message>
        <source>Impossible to perform a linkage analysis when using polygons, please review the zoning parameters.</source>
        <translation>使用多边形时无法进行连锁分析，请检查分区参数。</translation>
    </message>
    <message>
        <source>The LP950 Data Service signing key file %1 is open to every account of this computer. Remove the permissions of the others, for example with: chmod o-rwx %1</source>
        <translation>LP950 数据服务的签名密钥文件 %1 对本计算机的所有账户开放。请移除其他用户的权限，例如：chmod o-rwx %1</translation>
    </message>
    <message>
        <source>The host &quot;%1&quot; in %2 (setting &quot;host&quot; of the group [Network]) is refused: the LP950 Data Service is reached with https, or with http only on this computer (localhost, 127.0.0.0/8 or ::1).</source>
        <translation>%2 中的主机“%1”（[Network] 组的“host”设置）被拒绝：LP950 数据服务须通过 https 访问，http 仅限本计算机（localhost、127.0.0.0/8 或 ::1）。</translation>
    </message>
    <message>
        <source>Invalid time-out &quot;%1&quot; for the setting &quot;%2&quot; of the LP950 Data Service in %3 file: give whole seconds from 1 to %4.</source>
        <translation>%3 文件中 LP950 数据服务的设置“%2”的超时值“%1”无效：请填写 1 到 %4 之间的整秒数。</translation>
    </message>
    <message>
        <source>The host &quot;%1&quot; in %2 (setting &quot;host&quot; of the group [Network]) has no scheme: write it with https://, or with http:// for a service on this computer (localhost, 127.0.0.0/8 or ::1).</source>
        <translation>%2 中的主机“%1”（[Network] 组的“host”设置）缺少协议：请写成 https://，本计算机上的服务也可写成 http://（localhost、127.0.0.0/8 或 ::1）。</translation>
    </message>
</context>
<context>
    <name>ReaderExperiment</name>
    <message>
        <source>Invalid sample type index %1</source>
        <translation>无效的样本类型索引 %1</translation>
    </message>
    <message>
        <source>The reader experiment has no holder %1</source>
        <translation>读板实验中没有托架 %1</translation>
    </message>
    <message>
        <source>A chip holder has no chip position %1</source>
        <translation>芯片托架上没有芯片位置 %1</translation>
    </message>
    <message>
        <source>A chip of the reader experiment has no chamber %1</source>
        <translation>读板实验的芯片中没有腔室 %1</translation>
    </message>
    <message>
        <source>The reader experiment has no channel %1</source>
        <translation>读板实验中没有通道 %1</translation>
    </message>
</context>
<context>
    <name>TWInfos</name>
    <message>
        <source>The %1 software is the data analysis application of the&#xa0;%2.&lt;br&gt;%1 software is used to analyze data from the images acquired using the LP950 instrument&lt;br&gt; and the %3 software, and to calculate the absolute concentrations of targeted nucleic acids.&lt;br&gt;%1 software is intended for use by laboratory personnel trained in the techniques of Vessim Digital PCR®&lt;br&gt;%1 software is intended to be used only with %2.&lt;br&gt;</source>
        <translation>%1 软件是 %2 的数据分析应用程序。&lt;br&gt;%1 软件用于分析使用 LP950 仪器&lt;br&gt;和 %3 软件采集的图像数据，并计算目标核酸的绝对浓度。&lt;br&gt;%1 软件供接受过 Vessim 数字PCR® 技术培训的实验室人员使用&lt;br&gt;%1 软件仅可与 %2 配合使用。&lt;br&gt;</translation>
    </message>
    <message>
        <source>For Research Use Only. Not for use in diagnostic procedures.&lt;br&gt;</source>
        <translation>仅供科研使用。不用于诊断程序。&lt;br&gt;</translation>
    </message>
</context>
<context>
    <name>ZoneModel</name>
    <message>
        <source>Visible</source>
        <translation>可见</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Positive</source>
        <translation>阳性</translation>
    </message>
    <message>
        <source>Negative</source>
        <translation>阴性</translation>
    </message>
</context>
</TS>
